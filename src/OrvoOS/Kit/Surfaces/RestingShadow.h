#pragma once

#include "Kit/Surfaces/ShadowPatch.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A still drop shadow around the item's rectangle of `cornerRadius`, drawn from ShadowPatch's
// picture: only the corners and the bands outside the straight edges, never the middle, which the
// shadow does not reach. The picture goes into the scene graph's atlas, so a grid of these shares
// one texture and batches. Draws nothing while `drawable` is false.
class RestingShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowY READ shadowY WRITE setShadowY NOTIFY shadowChanged)
    // There is a shadow, and the rectangle is at least the patch's smallest shape on both axes.
    Q_PROPERTY(bool drawable READ drawable NOTIFY drawableChanged)

public:
    explicit RestingShadow(QQuickItem *parent = nullptr);

    qreal cornerRadius() const { return m_shadow.corner; }
    void setCornerRadius(qreal radius) { setValue(&ShadowPatch::Shadow::corner, radius); }
    qreal shadowOpacity() const { return m_shadow.opacity; }
    void setShadowOpacity(qreal opacity) { setValue(&ShadowPatch::Shadow::opacity, opacity); }
    qreal shadowRadius() const { return m_shadow.radius; }
    void setShadowRadius(qreal radius) { setValue(&ShadowPatch::Shadow::radius, radius); }
    qreal shadowY() const { return m_shadow.offsetY; }
    void setShadowY(qreal offset) { setValue(&ShadowPatch::Shadow::offsetY, offset); }
    bool drawable() const { return m_drawable; }

Q_SIGNALS:
    void shadowChanged();
    void drawableChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setValue(qreal ShadowPatch::Shadow::*field, qreal value);
    void updateDrawable();

    ShadowPatch::Shadow m_shadow;
    bool m_drawable = false;
    // Set when the picture must be made again before the next frame.
    bool m_pictureChanged = true;
};
