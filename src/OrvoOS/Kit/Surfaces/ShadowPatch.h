#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// A still drop shadow of a rounded rectangle as a nine-part image, the same pixels ShapeShadow's
// shader draws for one shadow. A grid of cards at rest then shares one small texture, drawn as a
// BorderImage, where each card would otherwise draw its own shadow offscreen. The image holds the
// shape at its smallest size with `inset` points of shadow around it; its borders are `border`
// pixels on every side, and its middle row and column repeat along straight edges.
class ShadowPatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Shadow {
        qreal corner = 0;
        qreal opacity = 0;
        qreal radius = 0;
        qreal offsetY = 0;
    };

    static ShadowPatch *create(QQmlEngine *engine, QJSEngine *);

    // How far the shadow reaches beyond the shape, as ShapeShadow allows it.
    static int inset(const Shadow &shadow);
    static int border(const Shadow &shadow);
    // The shape's side in the image: a shape smaller than this on either axis cannot be drawn
    // from the patch.
    static int smallestShape(const Shadow &shadow);
    // The shadow around a shape of `shapeSize` placed `inset` pixels in; premultiplied black.
    static QImage render(const Shadow &shadow, QSizeF shapeSize);
    static QImage patch(const Shadow &shadow);

    // The same for QML, each from the shadow's corner radius, opacity, blur radius and offset.
    Q_INVOKABLE QUrl source(qreal corner, qreal opacity, qreal radius, qreal offsetY) const;
    Q_INVOKABLE int inset(qreal corner, qreal opacity, qreal radius, qreal offsetY) const;
    Q_INVOKABLE int border(qreal corner, qreal opacity, qreal radius, qreal offsetY) const;
    Q_INVOKABLE int smallestShape(qreal corner, qreal opacity, qreal radius, qreal offsetY) const;

    static void installImageProvider(QQmlEngine *engine);

private:
    // Made through create(), which gives the engine its images.
    ShadowPatch() = default;
};
