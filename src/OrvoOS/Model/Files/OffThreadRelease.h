#pragma once

#include <QThreadPool>

#include <utility>

// Freeing a container of many thousand items (a listing, a selection, the addresses an operation
// went over) holds the thread up for tens of milliseconds, for hundreds while a worker allocates
// from the same memory; the main thread hands such values to a worker to drop.
namespace OffThreadRelease {

// Below this many items a value is dropped where it is.
constexpr qsizetype kMinimumItems = 1000;

// Gives the allocator's free pages back to the system once large values have stopped going.
void trimMemory();

template <typename Container>
void release(Container value)
{
    if (value.size() < kMinimumItems)
        return;
    QThreadPool::globalInstance()->start([held = std::move(value)]() mutable {
        const bool last = held.isDetached();
        held = Container();
        if (last)
            trimMemory();
    });
}

} // namespace OffThreadRelease
