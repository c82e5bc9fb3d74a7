/*
 * Computes each dot's opacity from the clock alone, so nothing is kept between calls.
 */
#include "Model/Music/Lyrics/WaitingDots.h"

#include <cmath>
#include <numbers>

double WaitingDotsStyle::opacity(int index, double seconds, bool reduceMotion) const
{
    if (reduceMotion)
        return 0.5;
    const double cycles = seconds / period;
    double x = cycles - std::floor(cycles) - phaseStep * index;
    x -= std::floor(x);
    // NaN, from a zero `period` or an undefined time, fails this test and gives `dim`.
    if (!(x >= 0 && x < 1))
        return dim;
    const double lift = x < glow ? 0.5 - 0.5 * std::cos(2 * std::numbers::pi * x / glow) : 0;
    return dim + (bright - dim) * lift;
}
