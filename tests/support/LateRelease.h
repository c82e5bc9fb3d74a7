#pragma once

#include "HostFileSystemFake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Holds a disk from now on and lets it go after a while, from a thread of its own, or when it
// goes: a main thread stuck on the disk gets going again, late enough to tell, so a test of a
// wait that must not happen fails instead of hanging.
class LateRelease
{
public:
    static constexpr int afterMs = 20000;

    explicit LateRelease(HostFileSystemFake &disk)
        : m_thread([this, &disk] {
            std::unique_lock lock(m_mutex);
            m_ended.wait_for(lock, std::chrono::milliseconds(afterMs), [this] { return m_done; });
            disk.release();
        })
    {
        disk.hold();
    }
    ~LateRelease()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    LateRelease(const LateRelease &) = delete;
    LateRelease &operator=(const LateRelease &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};
