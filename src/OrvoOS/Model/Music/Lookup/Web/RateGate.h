#pragma once

#include <QMutex>

class ClockWait;

// A token bucket that spaces one service's requests. It starts full and refills one token per
// interval up to burst, on monotonic time so that setting the wall clock moves nothing. Urgent
// callers (the song being played) need one token and go first: while one waits, nobody else
// proceeds. Others need min(burst - 1, reserve) + 1, leaving the reserve to urgent callers.
// Waiters are not queued; they test every 150 ms and whoever finds enough first proceeds.
class RateGate
{
public:
    static constexpr qint64 pollMs = 150;

    RateGate(ClockWait &wait, double intervalSeconds, double burst, double reserve);

    // Returns once the caller holds a token. Cancellation does not end the wait; only the wait's
    // shutdown does, and then no token is taken and false comes back.
    bool take(bool urgent);
    double tokens() const;

private:
    void refill();

    ClockWait &m_wait;
    const double m_intervalMs;
    const double m_burst;
    const double m_reserve;
    mutable QMutex m_mutex;
    double m_tokens;
    qint64 m_stampMs;
    int m_urgentWaiting = 0;
};
