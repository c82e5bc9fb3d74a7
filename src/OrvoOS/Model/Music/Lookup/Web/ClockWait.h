#pragma once

#include "Model/Music/Library/CancelFlag.h"

#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>

class Clock;

// Sleeps for worker threads on the system's clock, in its monotonic milliseconds, so that a test
// clock drives them as it drives timers: a test calls wake() whenever it moves its clock. Every
// wait ends at shutDown(), and none starts after it.
class ClockWait
{
public:
    explicit ClockWait(const Clock &clock);

    qint64 uptimeMs() const;
    // Blocks until the clock reaches dueMs. False when cut short: by shutDown(), or by cancel
    // when one is given.
    bool waitUntil(qint64 dueMs, const CancelFlag &cancel = {});
    bool waitFor(qint64 ms, const CancelFlag &cancel = {}) { return waitUntil(uptimeMs() + ms, cancel); }

    void wake();
    void shutDown();
    bool isShutDown() const { return m_shutDown; }
    // Threads inside waitUntil now, and the earliest time one of them waits for (-1 without any).
    int waiting() const;
    qint64 nextDue() const;

private:
    const Clock &m_clock;
    mutable QMutex m_mutex;
    QWaitCondition m_moved;
    std::atomic<bool> m_shutDown = false;
    QList<qint64> m_dues;
};
