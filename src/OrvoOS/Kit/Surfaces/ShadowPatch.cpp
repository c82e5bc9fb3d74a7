/*
 * Computes the shadow of a rounded rectangle pixel by pixel, and the pieces that stretch a small
 * picture of it around a larger shape. The measures build on one another: inset gives border, and
 * both give smallestShape, which patch renders and outsideParts cuts up. The picture and the parts
 * must therefore come from the same Shadow values, or the source rectangles miss their pixels.
 */
#include "Kit/Surfaces/ShadowPatch.h"


#include <algorithm>
#include <cmath>

namespace {

// Signed distance to the rounded rectangle's edge, negative inside. With half sizes of 10 and r =
// 4, a point 13 right of the centre gives qx = 7 and qy = -6, so 7 - 4 = 3; the centre itself
// gives -10.
qreal shadowPatchBoxDistance(QPointF p, QPointF centre, QSizeF halfSize, qreal r)
{
    const qreal qx = std::abs(p.x() - centre.x()) - halfSize.width() + r;
    const qreal qy = std::abs(p.y() - centre.y()) - halfSize.height() + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// The approximation the shader uses, so that both draw the same pixels.
qreal shadowPatchErf(qreal x)
{
    // The polynomial holds for x from 0 up; the function is odd, so the sign is put back at the
    // end.
    const qreal s = x < 0 ? -1 : 1;
    x = std::abs(x);
    const qreal t = 1.0 / (1.0 + 0.3275911 * x);
    const qreal y = 1.0 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t
                           + 0.254829592) * t * std::exp(-x * x);
    return s * y;
}

} // namespace

int ShadowPatch::inset(const Shadow &shadow)
{
    // Radius 8 and offset 2 give 26. The least is 1, so there is a band to draw even without blur.
    return int(std::ceil(std::max(3 * std::max(shadow.radius, 0.0) + std::abs(shadow.offsetY), 1.0)));
}

int ShadowPatch::border(const Shadow &shadow)
{
    // Past the corner, and past the offset twice over, a row or column no longer changes along
    // the edge it runs beside.
    return inset(shadow) + int(std::ceil(std::max(shadow.corner, 0.0) + 2 * std::abs(shadow.offsetY))) + 1;
}

int ShadowPatch::smallestShape(const Shadow &shadow)
{
    // Corner 12, radius 8 and offset 2 give a border of 43 and a side of 2 * 17 + 1 = 35; the
    // added one is the middle line that repeats.
    return 2 * (border(shadow) - inset(shadow)) + 1;
}

QImage ShadowPatch::render(const Shadow &shadow, QSizeF shapeSize)
{
    const int reach = inset(shadow);
    QImage image(int(std::ceil(shapeSize.width())) + 2 * reach, int(std::ceil(shapeSize.height())) + 2 * reach,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (shadow.opacity <= 0 || shapeSize.isEmpty())
        return image;
    const QSizeF half = shapeSize / 2;
    const QPointF centre(reach + half.width(), reach + half.height());
    const QPointF shadowCentre = centre + QPointF(0, shadow.offsetY);
    const qreal r = std::min(shadow.corner, std::min(half.width(), half.height()));
    // A blur radius spreads like two standard deviations of a Gaussian.
    const qreal sigma = std::max(shadow.radius * 0.5, 0.35);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            // Cuts the unmoved shape out of the shadow, fading over one pixel at its edge: 0 from
            // half a pixel inside, 1 from half a pixel outside.
            const qreal outside = std::clamp(shadowPatchBoxDistance(p, centre, half, r) + 0.5, 0.0, 1.0);
            const qreal d = shadowPatchBoxDistance(p, shadowCentre, half, r);
            // The tail of a Gaussian: half the opacity on the shadow's own edge, where d is 0,
            // more within it and less beyond.
            const qreal alpha = shadow.opacity * 0.5 * (1 - shadowPatchErf(d / (sigma * M_SQRT2))) * outside;
            line[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(alpha * 255)), 0, 255));
        }
    }
    return image;
}

QImage ShadowPatch::patch(const Shadow &shadow)
{
    const qreal side = smallestShape(shadow);
    return render(shadow, QSizeF(side, side));
}

QList<ShadowPatch::Part> ShadowPatch::outsideParts(const Shadow &shadow, QSizeF shapeSize)
{
    const qreal i = inset(shadow);
    const qreal b = border(shadow);
    const qreal side = smallestShape(shadow) + 2 * i;
    const qreal w = shapeSize.width();
    const qreal h = shapeSize.height();
    // The middle texel's centre, the one line that repeats along the straight edges.
    const qreal middle = b + 0.5;
    // The gap between two corner parts. For that same shadow and a width of 100 it is 100 + 52 -
    // 86 = 66, from 17 to 83, where the right corner begins. At the smallest shape it is 1; below
    // that the corners would overlap.
    const qreal across = w + 2 * i - 2 * b;
    const qreal down = h + 2 * i - 2 * b;
    return {
        {QRectF(-i, -i, b, b), QRectF(0, 0, b, b)},
        {QRectF(w + i - b, -i, b, b), QRectF(side - b, 0, b, b)},
        {QRectF(-i, h + i - b, b, b), QRectF(0, side - b, b, b)},
        {QRectF(w + i - b, h + i - b, b, b), QRectF(side - b, side - b, b, b)},
        {QRectF(b - i, -i, across, i), QRectF(middle, 0, 0, i)},
        {QRectF(b - i, h, across, i), QRectF(middle, side - i, 0, i)},
        {QRectF(-i, b - i, i, down), QRectF(0, middle, i, 0)},
        {QRectF(w, b - i, i, down), QRectF(side - i, middle, i, 0)},
    };
}
