/*
 * Judges a finished press by its total translation alone; past the slop, equal dx and dy keep the
 * value.
 */
#include "Kit/Controls/SwitchGesture.h"

#include <cmath>

bool SwitchGesture::valueAfter(bool isOn, qreal dx, qreal dy, bool rightToLeft)
{
    if (std::abs(dx) < kClickSlop && std::abs(dy) < kClickSlop)
        return !isOn;
    if (std::abs(dy) < std::abs(dx))
        return rightToLeft ? dx < 0 : dx > 0;
    return isOn;
}

#include "moc_SwitchGesture.cpp"
