/*
 * Blocks threads until a monotonic clock reading, with one mutex and condition for all waiters.
 * Each waiter lists its due time while inside waitUntil(), and waiting() and nextDue() read that
 * list.
 */
#include "Model/Music/Lookup/Web/ClockWait.h"

#include "Core/Clock/Clock.h"

#include <algorithm>

namespace {

// A cancel flag cannot wake a sleeper, so a waiter with one looks at it this often.
constexpr qint64 kCancelLookMs = 100;

} // namespace

ClockWait::ClockWait(const Clock &clock)
    : m_clock(clock)
{
}

qint64 ClockWait::uptimeMs() const
{
    return m_clock.uptimeMs();
}

bool ClockWait::waitUntil(qint64 dueMs, const CancelFlag &cancel)
{
    QMutexLocker lock(&m_mutex);
    m_dues.append(dueMs);
    bool reached = false;
    // Tested before the time, so a wait begun after shutdown or cancellation returns false even
    // when its due time has passed.
    while (!m_shutDown && !(cancel && cancel->load())) {
        const qint64 left = dueMs - m_clock.uptimeMs();
        if (left <= 0) {
            reached = true;
            break;
        }
        // With 250 ms left and a cancel flag the sleeps are about 100, 100 and 50 ms.
        m_moved.wait(&m_mutex, QDeadlineTimer(cancel ? std::min(left, kCancelLookMs) : left));
    }
    m_dues.removeOne(dueMs);
    return reached;
}

void ClockWait::wake()
{
    QMutexLocker lock(&m_mutex);
    m_moved.wakeAll();
}

void ClockWait::shutDown()
{
    // Set before wake() takes the mutex: a waiter either sees the flag in its loop test or is
    // already asleep when wakeAll() comes.
    m_shutDown = true;
    wake();
}

int ClockWait::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_dues.size());
}

qint64 ClockWait::nextDue() const
{
    QMutexLocker lock(&m_mutex);
    return m_dues.isEmpty() ? -1 : *std::min_element(m_dues.cbegin(), m_dues.cend());
}
