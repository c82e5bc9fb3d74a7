#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

// A still drop shadow of a rounded rectangle as a nine-part image, the same pixels ShapeShadow's
// shader draws for one shadow. A grid of cards at rest then draws its shadows from one small
// picture, where each card would otherwise draw its own shadow offscreen. The image holds the
// shape at its smallest size with `inset` points of shadow around it; its borders are `border`
// pixels on every side, and its middle row and column repeat along straight edges.
class ShadowPatch
{
public:
    struct Shadow {
        qreal corner = 0;
        qreal opacity = 0;
        qreal radius = 0;
        qreal offsetY = 0;
    };

    // How far the shadow reaches beyond the shape, as ShapeShadow allows it.
    static int inset(const Shadow &shadow);
    static int border(const Shadow &shadow);
    // The shape's side in the image: a shape smaller than this on either axis cannot be drawn
    // from the patch.
    static int smallestShape(const Shadow &shadow);
    // The shadow around a shape of `shapeSize` placed `inset` pixels in; premultiplied black.
    static QImage render(const Shadow &shadow, QSizeF shapeSize);
    static QImage patch(const Shadow &shadow);

    // A piece of the patch drawn around a shape: where it goes, in points from the shape's corner,
    // and the pixels of the patch it stretches over that (an edge's piece has no width across its
    // edge, so it takes the middle texel's line alone).
    struct Part {
        QRectF target;
        QRectF source;
    };
    // The eight parts that draw the shadow around a shape of `shapeSize`, at least smallestShape a
    // side: the four corners whole, and along each straight edge only the band outside the shape,
    // as the shadow never falls inside it. The middle of the patch is never drawn.
    static QList<Part> outsideParts(const Shadow &shadow, QSizeF shapeSize);
};
