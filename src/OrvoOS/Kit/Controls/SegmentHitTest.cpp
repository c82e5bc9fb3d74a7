/*
 * Finds positions by searching from the start of a list, so where two frames overlap the earlier
 * one is hit.
 */
#include "Kit/Controls/SegmentHitTest.h"

#include <algorithm>
#include <cmath>

bool SegmentHitTest::roundedRectContains(const QRectF &rect, qreal radius, const QPointF &point)
{
    if (!rect.contains(point))
        return false;
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    // Clamping gives the nearest point of the rectangle shrunk by r. In a 20 by 20 rectangle at
    // the origin with r = 6, the point (1, 1) clamps to (6, 6), about 7.07 away, so it misses the
    // corner.
    const qreal cx = std::clamp(point.x(), rect.left() + r, rect.right() - r);
    const qreal cy = std::clamp(point.y(), rect.top() + r, rect.bottom() - r);
    return std::hypot(point.x() - cx, point.y() - cy) <= r;
}

int SegmentHitTest::indexAt(const QVariantList &frames, qreal x, qreal y)
{
    for (int i = 0; i < frames.size(); ++i) {
        if (roundedRectContains(frames.at(i).toRectF(), kCornerRadius, QPointF(x, y)))
            return i;
    }
    return -1;
}

int SegmentHitTest::indexOf(const QVariantList &values, const QVariant &value)
{
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i) == value)
            return i;
    }
    return -1;
}

#include "moc_SegmentHitTest.cpp"
