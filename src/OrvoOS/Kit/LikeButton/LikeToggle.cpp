/*
 * Pure functions without state, so the caller keeps the count and the liked flag.
 */
#include "Kit/LikeButton/LikeToggle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int LikeToggle::countAfter(bool likedNow, int count)
{
    return likedNow ? count + 1 : std::max(count - 1, 0);
}

// With radius 20, index 2 spread gives about (0, 20), and gathered (0, 7).
QPointF LikeToggle::dotOffset(int index, double radius, bool spread)
{
    const double angle = index * 2 * std::numbers::pi / kDots;
    const double distance = spread ? radius : radius * 0.35;
    return {std::cos(angle) * distance, std::sin(angle) * distance};
}

#include "moc_LikeToggle.cpp"
