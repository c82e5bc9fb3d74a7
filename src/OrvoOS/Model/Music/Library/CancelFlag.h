#pragma once

#include <atomic>
#include <memory>

// Set by the main thread when a piece of background work is no longer wanted; the work polls it
// to stop early, and the main thread checks it again before using any result.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

inline CancelFlag makeCancelFlag()
{
    return std::make_shared<std::atomic<bool>>(false);
}
