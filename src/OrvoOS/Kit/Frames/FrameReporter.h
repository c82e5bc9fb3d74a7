#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Where an item lies in the coordinates of another item, its space (the scene, the whole host
// window, when it has none), kept current as the item or any item above it moves, resizes, scales,
// rotates, changes a transform or is reparented, and as the space itself moves when it is not above
// the item. Read in QML as an attached property; items of C++ make one for themselves.
//
//   TitleBarRowLayout { rowX: row.FrameReporter.frame.x }
//   Item { id: row; FrameReporter.space: chrome.space }
class FrameReporter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FrameReporter is an attached type")
    QML_ATTACHED(FrameReporter)
    Q_PROPERTY(QQuickItem *space READ space WRITE setSpace NOTIFY spaceChanged)
    // The item's bounding rectangle in the space; empty for an object that is not an item.
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)

public:
    explicit FrameReporter(QObject *owner);

    static FrameReporter *qmlAttachedProperties(QObject *object);

    QQuickItem *space() const { return m_space; }
    void setSpace(QQuickItem *space);
    QRectF frame() const { return m_frame; }

Q_SIGNALS:
    void spaceChanged();
    void frameChanged();

private Q_SLOTS:
    void refresh();

private:
    void watch();
    void follow(QQuickItem *item);

    QQuickItem *m_item;
    QPointer<QQuickItem> m_space;
    QRectF m_frame;
    QList<QMetaObject::Connection> m_watches;
};
