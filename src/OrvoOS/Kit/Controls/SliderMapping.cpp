/*
 * Stateless arithmetic between values, fractions and pointer positions. fractionOf() and
 * fractionAt() clamp their results, while valueAt() and percent() take the fraction as it comes.
 */
#include "Kit/Controls/SliderMapping.h"

#include <algorithm>
#include <cmath>

double SliderMapping::fractionOf(double value, double lower, double upper)
{
    // The negated comparison also catches a NaN bound, which a plain "<= 0" would let through.
    if (!(upper - lower > 0) || std::isnan(value))
        return 0;
    return std::clamp((value - lower) / (upper - lower), 0.0, 1.0);
}

double SliderMapping::valueAt(double fraction, double lower, double upper)
{
    return lower + fraction * (upper - lower);
}

double SliderMapping::fractionAt(double x, double width, double inset)
{
    if (!(width > 2 * inset))
        return 0;
    // With width 120 and inset 10, x = 35 gives 25 / 100 = 0.25.
    return std::clamp((x - inset) / (width - 2 * inset), 0.0, 1.0);
}

int SliderMapping::percent(double fraction)
{
    return static_cast<int>(std::floor(fraction * 100));
}

double SliderMapping::incremented(double value, double lower, double upper)
{
    return std::min(value + (upper - lower) / 20, upper);
}

double SliderMapping::decremented(double value, double lower, double upper)
{
    return std::max(value - (upper - lower) / 20, lower);
}

#include "moc_SliderMapping.cpp"
