#include "Kit/Selection/ContinuousCorners.h"

#include <algorithm>

namespace ContinuousCorners {

namespace {

// One corner drawn as three cubic segments, in the frame of the top-right corner: x counts
// leftwards from the corner, y downwards; the curve is symmetric about the diagonal.
struct Frame
{
    QPointF corner;
    QPointF along; // unit vector from the corner back along the incoming edge
    QPointF across; // unit vector from the corner along the outgoing edge
    qreal r;

    QPointF at(qreal a, qreal b) const { return corner + along * (a * r) + across * (b * r); }
};

void addCorner(QPainterPath &path, const Frame &f)
{
    if (f.r <= 0) {
        path.lineTo(f.corner);
        return;
    }
    path.lineTo(f.at(kExtent, 0));
    path.cubicTo(f.at(1.08849323, 0), f.at(0.86840689, 0), f.at(0.66993427, 0.06549600));
    path.cubicTo(f.at(0.37282392, 0.15913044), f.at(0.15913044, 0.37282392), f.at(0.06549600, 0.66993427));
    path.cubicTo(f.at(0, 0.86840689), f.at(0, 1.08849323), f.at(0, kExtent));
}

} // namespace

QPainterPath roundedRect(const QRectF &rect, const Radii &radii)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    const qreal limit = std::min(r.width(), r.height()) / 2 / kExtent;
    auto fit = [limit](qreal radius) { return std::clamp(radius, 0.0, limit); };
    const qreal tl = fit(radii.topLeft);
    const qreal tr = fit(radii.topRight);
    const qreal br = fit(radii.bottomRight);
    const qreal bl = fit(radii.bottomLeft);

    path.moveTo(r.left() + tl * kExtent, r.top());
    addCorner(path, {r.topRight(), {-1, 0}, {0, 1}, tr});
    addCorner(path, {r.bottomRight(), {0, -1}, {-1, 0}, br});
    addCorner(path, {r.bottomLeft(), {1, 0}, {0, -1}, bl});
    addCorner(path, {r.topLeft(), {0, 1}, {1, 0}, tl});
    path.closeSubpath();
    return path;
}

} // namespace ContinuousCorners
