#pragma once

#include "Apps/Music/Background/AMLLBackgroundDriver.h"

#include <QPointer>
#include <QQuickItem>

// Draws one mesh of the album background, the one in `slot` of the driver, over the whole item.
// Its colours are written as they are (no blending with what lies below), so it belongs in a
// layer of its own that the composite reads. An empty slot draws nothing, and asks for no frames
// after the one that clears it, so that its layer is not drawn again either.
class AMLLMeshItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AMLLBackgroundDriver *driver READ driver WRITE setDriver NOTIFY driverChanged)
    Q_PROPERTY(int slot READ slot WRITE setSlot NOTIFY slotChanged)

public:
    explicit AMLLMeshItem(QQuickItem *parent = nullptr);

    AMLLBackgroundDriver *driver() const { return m_driver; }
    void setDriver(AMLLBackgroundDriver *driver);
    int slot() const { return m_slot; }
    void setSlot(int slot);

Q_SIGNALS:
    void driverChanged();
    void slotChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void frameAdvanced();

    QPointer<AMLLBackgroundDriver> m_driver;
    QMetaObject::Connection m_frames;
    int m_slot = 0;
    // Whether the last frame asked for had a mesh to draw.
    bool m_hadMesh = false;
};
