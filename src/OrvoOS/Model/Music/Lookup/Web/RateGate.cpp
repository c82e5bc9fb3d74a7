/*
 * Callers of take() share one token count under a mutex. Each pass tops it up from the uptime
 * clock, tests it and, if it is too low, sleeps with the mutex released so that others can test
 * and take meanwhile.
 */
#include "Model/Music/Lookup/Web/RateGate.h"

#include "Model/Music/Lookup/Web/ClockWait.h"
#include "Model/Music/Lookup/Web/LookupPool.h"

#include <algorithm>

RateGate::RateGate(ClockWait &wait, double intervalSeconds, double burst, double reserve)
    : m_wait(wait)
    , m_intervalMs(intervalSeconds * 1000)
    , m_burst(burst)
    , m_reserve(reserve)
    , m_tokens(burst)
    , m_stampMs(wait.uptimeMs())
{
}

// Gives the count as of the last refill; time passed since then is not credited.
double RateGate::tokens() const
{
    QMutexLocker lock(&m_mutex);
    return m_tokens;
}

void RateGate::refill()
{
    const qint64 now = m_wait.uptimeMs();
    m_tokens = std::min(m_tokens + double(now - m_stampMs) / m_intervalMs, m_burst);
    m_stampMs = now;
}

bool RateGate::take(bool urgent)
{
    if (m_wait.isShutDown())
        return false;
    QMutexLocker lock(&m_mutex);
    if (urgent)
        ++m_urgentWaiting;
    // For a burst of 6 and a reserve of 3 this is min(5, 3) + 1 = 4. The cap at burst - 1 keeps
    // the need within a full bucket.
    const double backgroundNeeds = std::min(m_burst - 1, m_reserve) + 1;
    while (true) {
        refill();
        const bool may = urgent ? m_tokens >= 1 : m_urgentWaiting == 0 && m_tokens >= backgroundNeeds;
        if (may) {
            m_tokens -= 1;
            if (urgent)
                --m_urgentWaiting;
            return true;
        }
        lock.unlock();
        bool slept;
        {
            LookupPool::BlockingScope lent;
            slept = m_wait.waitFor(pollMs);
        }
        lock.relock();
        if (!slept) {
            if (urgent)
                --m_urgentWaiting;
            return false;
        }
    }
}
