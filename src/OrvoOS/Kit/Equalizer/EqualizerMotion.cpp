/*
 * Computes each bar's height from the time passed in, with no state kept between frames; now()
 * supplies that time.
 */
#include "Kit/Equalizer/EqualizerMotion.h"

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <cmath>

double EqualizerMotion::secondsSinceReferenceDate(const QDateTime &date)
{
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // Whole milliseconds first, so the subtraction stays exact before the division.
    return double(date.toMSecsSinceEpoch() - reference) / 1000.0;
}

double EqualizerMotion::barHeight(int index, double t, bool animating)
{
    if (!animating)
        return kRestingHeight;
    const double i = index;
    // The absolute sine runs from 0 to 1, so the factor stays within 0.35 to 1. The index sets
    // both speed and phase: bar 0 runs at 3.2 radians a second, bar 1 at 4.5.
    return (std::abs(std::sin(t * (1.3 * i + 3.2) + i)) * 0.65 + 0.35) * kFrameHeight;
}

double EqualizerMotion::now() const
{
    const Clock *clock = engineService<Clock>(this);
    return clock ? secondsSinceReferenceDate(clock->now()) : 0;
}

#include "moc_EqualizerMotion.cpp"
