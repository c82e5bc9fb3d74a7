/*
 * Solves the curve's x polynomial for the parameter t that gives the time asked for, then returns
 * the y polynomial at that t.
 */
#include "Model/Music/Lyrics/CubicBezier.h"

#include <cmath>

double CubicBezier::operator()(double x) const
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // Each axis has three coefficients that sum to 1, which puts the curve's end at 1 for t = 1.
    const double cx = 3 * x1;
    const double bx = 3 * x2 - 6 * x1;
    const double ax = 1 - cx - bx;
    const double cy = 3 * y1;
    const double by = 3 * y2 - 6 * y1;
    const double ay = 1 - cy - by;
    const auto curveX = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
    const auto slopeX = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
    const auto curveY = [&](double t) { return ((ay * t + by) * t + cy) * t; };
    constexpr double kEpsilon = 0.000001;

    // Newton's method first; bisection when it stalls on a flat slope or does not converge.
    double t = x;
    for (int step = 0; step < 8; ++step) {
        const double error = curveX(t) - x;
        if (std::abs(error) < kEpsilon)
            return curveY(t);
        const double slope = slopeX(t);
        if (std::abs(slope) < kEpsilon)
            break;
        t -= error / slope;
    }
    // Halving works only if x rises with t, as it does while x1 and x2 lie in 0…1. After 30
    // halvings the latest t is used as it is.
    double lo = 0;
    double hi = 1;
    t = x;
    for (int step = 0; step < 30; ++step) {
        const double value = curveX(t);
        if (std::abs(value - x) < kEpsilon)
            break;
        if (value < x)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return curveY(t);
}
