/*
 * Turns elapsed seconds into a position without keeping state: period wraps the time, progress
 * eases it, and offset scales it to points.
 */
#include "Kit/Marquee/MarqueeMotion.h"

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <algorithm>
#include <cmath>

bool MarqueeMotion::scrolls(double overflow, bool reduceMotion)
{
    return overflow > 1 && !reduceMotion;
}

double MarqueeMotion::period(double overflow)
{
    return 2 * (overflow / kSpeed) + 2 * kRest;
}

double MarqueeMotion::progress(double elapsed, double overflow)
{
    // Without this, an overflow of 0 would read as 1 during the second rest.
    if (overflow <= 0)
        return 0;
    const double travel = overflow / kSpeed;
    // With an overflow of 56, travel is 2 s and the period 6.5 s: at 1.75 s m is 0.25, eased below
    // to about 0.156.
    const double p = std::fmod(std::max(elapsed, 0.0), period(overflow));
    double m;
    if (p < kRest)
        m = 0;
    else if (p < travel + kRest)
        m = (p - kRest) / travel;
    else if (p < travel + 2 * kRest)
        m = 1;
    else
        m = 1 - (p - 2 * kRest - travel) / travel;
    m = std::clamp(m, 0.0, 1.0);
    return m * m * (3 - 2 * m);
}

double MarqueeMotion::offset(double elapsed, double overflow, bool rightToLeft)
{
    const double distance = progress(elapsed, overflow) * std::max(overflow, 0.0);
    return rightToLeft ? distance : -distance;
}

double MarqueeMotion::now() const
{
    const Clock *clock = engineService<Clock>(this);
    return clock ? double(clock->uptimeMs()) / 1000.0 : 0;
}

#include "moc_MarqueeMotion.cpp"
