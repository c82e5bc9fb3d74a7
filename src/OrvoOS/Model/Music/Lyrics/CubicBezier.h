#pragma once

// An easing curve from (0, 0) to (1, 1) through two control points, read as CSS reads a
// cubic-bezier timing function: x is time, the answer is progress.
struct CubicBezier
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // 0 at or below 0, 1 at or above 1 (and for a value that is not a number, 0).
    double operator()(double x) const;
};
