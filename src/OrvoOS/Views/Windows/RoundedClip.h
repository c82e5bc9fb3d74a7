#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An item whose `clip` cuts its children to a rectangle with rounded corners of `radius`, as they
// are drawn: no picture of them is taken. The corners' edge is not smoothed, and the software
// renderer cuts to the plain rectangle.
class RoundedClip : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedClip(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    qreal m_radius = 0;
};
