#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded rectangles with continuous corners: each corner eases from the straight edge into its
// curve instead of meeting a circular arc abruptly, so it starts about 1.53 radii from the
// corner point. Radii larger than the rectangle allows shrink to fit; a radius of 0 is a square
// corner.
namespace ContinuousCorners {

struct Radii
{
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;
};

// How far along each edge a corner of the given radius reaches.
constexpr qreal kExtent = 1.52866483;

QPainterPath roundedRect(const QRectF &rect, const Radii &radii);

} // namespace ContinuousCorners
