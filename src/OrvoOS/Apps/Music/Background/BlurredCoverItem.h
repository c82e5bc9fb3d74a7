#pragma once

#include "Apps/Music/Background/AMLLBackgroundDriver.h"

#include <QPointer>
#include <QQuickItem>

// The album background without shaders: the driver's blurred cover, filling the item at its own
// aspect ratio and cut to the item's rectangle. Drawn by every scene-graph adaptation.
class BlurredCoverItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AMLLBackgroundDriver *driver READ driver WRITE setDriver NOTIFY driverChanged)

public:
    explicit BlurredCoverItem(QQuickItem *parent = nullptr);

    AMLLBackgroundDriver *driver() const { return m_driver; }
    void setDriver(AMLLBackgroundDriver *driver);

    // The part of a source of that size that fills a target of that size, centred.
    static QRectF fillRect(const QSizeF &source, const QSizeF &target);

Q_SIGNALS:
    void driverChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<AMLLBackgroundDriver> m_driver;
    QMetaObject::Connection m_covers;
    qint64 m_shownKey = 0;
};
