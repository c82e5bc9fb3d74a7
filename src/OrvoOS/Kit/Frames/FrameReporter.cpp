#include "Kit/Frames/FrameReporter.h"

#include "Core/Properties/AssignChanged.h"

#include <QMetaMethod>
#include <QQmlListProperty>

FrameReporter::FrameReporter(QObject *owner) : QObject(owner), m_item(qobject_cast<QQuickItem *>(owner))
{
    watch();
    // Transforms given in QML may be added after the item is made; they are known on the next turn.
    QMetaObject::invokeMethod(this, &FrameReporter::watch, Qt::QueuedConnection);
}

FrameReporter *FrameReporter::qmlAttachedProperties(QObject *object)
{
    return new FrameReporter(object);
}

void FrameReporter::setSpace(QQuickItem *space)
{
    if (!assignChanged(m_space, space))
        return;
    Q_EMIT spaceChanged();
    watch();
}

void FrameReporter::watch()
{
    for (const auto &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    if (m_item) {
        // Up to the space when it is above the item; otherwise everything above both matters.
        QQuickItem *top = m_space && m_space->isAncestorOf(m_item) ? m_space.data() : nullptr;
        for (QQuickItem *item = m_item; item && item != top; item = item->parentItem())
            follow(item);
        if (m_space && !top) {
            for (QQuickItem *item = m_space; item; item = item->parentItem())
                follow(item);
        }
    }
    if (m_space) {
        m_watches << connect(m_space, &QObject::destroyed, this, [this] {
            m_space = nullptr;
            Q_EMIT spaceChanged();
            watch();
        });
    }
    refresh();
}

void FrameReporter::follow(QQuickItem *item)
{
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                        &QQuickItem::heightChanged, &QQuickItem::scaleChanged, &QQuickItem::rotationChanged})
        m_watches << connect(item, signal, this, &FrameReporter::refresh);
    m_watches << connect(item, &QQuickItem::transformOriginChanged, this, &FrameReporter::refresh);
    m_watches << connect(item, &QQuickItem::parentChanged, this, &FrameReporter::watch);
    // A transform has no signal of its own, but each of its properties notifies.
    static const QMetaMethod refreshSlot = staticMetaObject.method(staticMetaObject.indexOfSlot("refresh()"));
    QQmlListProperty<QQuickTransform> transforms = item->transform();
    for (qsizetype i = 0; i < transforms.count(&transforms); ++i) {
        QQuickTransform *transform = transforms.at(&transforms, i);
        const QMetaObject *meta = transform->metaObject();
        for (int p = QObject::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (property.hasNotifySignal())
                m_watches << connect(transform, property.notifySignal(), this, refreshSlot);
        }
    }
}

void FrameReporter::refresh()
{
    const QRectF frame = m_item ? m_item->mapRectToItem(m_space, QRectF(0, 0, m_item->width(), m_item->height()))
                                : QRectF();
    // Exactly: QRectF's own comparison would let a move by a fraction of a point go unreported.
    if (frame.x() == m_frame.x() && frame.y() == m_frame.y() && frame.width() == m_frame.width()
        && frame.height() == m_frame.height())
        return;
    m_frame = frame;
    Q_EMIT frameChanged();
}

#include "moc_FrameReporter.cpp"
