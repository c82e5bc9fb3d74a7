#pragma once

#include <QThreadPool>

// A pool's thread that has waited this long for work ends, so a quiet desktop keeps no threads
// that wait on nothing; starting one again for the next job costs far less than keeping it.
inline constexpr int kIdleThreadExpiryMs = 2000;

inline void endIdleThreadsSoon(QThreadPool &pool)
{
    pool.setExpiryTimeout(kIdleThreadExpiryMs);
}
