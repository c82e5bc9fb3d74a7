#include "Kit/Glass/BackdropChanges.h"

#include "Core/Properties/AssignChanged.h"

#include <QQuickWindow>

// The items changed since the last frame are listed only inside Qt Quick.
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>

namespace {

constexpr quint32 kMovedAsAWhole = QQuickItemPrivate::TransformOrigin | QQuickItemPrivate::Transform
    | QQuickItemPrivate::BasicTransform | QQuickItemPrivate::Position | QQuickItemPrivate::Size
    | QQuickItemPrivate::ParentChanged | QQuickItemPrivate::Window;

} // namespace

BackdropChanges::BackdropChanges(QObject *parent)
    : QObject(parent)
{
}

void BackdropChanges::setSource(QQuickItem *source)
{
    if (!assignChanged(m_source, source))
        return;
    redraw();
    Q_EMIT sourceChanged();
}

void BackdropChanges::setCapture(QQuickItem *capture)
{
    if (m_capture == capture)
        return;
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    m_capture = capture;
    if (m_capture)
        connect(m_capture, &QQuickItem::windowChanged, this, &BackdropChanges::attachWindow);
    attachWindow();
    redraw();
    Q_EMIT captureChanged();
}

void BackdropChanges::setArea(const QRectF &area)
{
    if (!assignChanged(m_area, area))
        return;
    redraw();
    Q_EMIT areaChanged();
}

void BackdropChanges::attachWindow()
{
    QQuickWindow *window = m_capture ? m_capture->window() : nullptr;
    if (window == m_window)
        return;
    disconnect(m_frameConnection);
    m_window = window;
    if (m_window)
        m_frameConnection = connect(m_window, &QQuickWindow::afterAnimating, this, &BackdropChanges::readChanges);
    redraw();
}

void BackdropChanges::readChanges()
{
    if (!m_window || !m_source || !m_capture)
        return;
    for (QQuickItem *item = QQuickWindowPrivate::get(m_window)->dirtyItemList; item;
         item = QQuickItemPrivate::get(item)->nextDirtyItem) {
        if (showsInArea(item)) {
            redraw();
            return;
        }
    }
}

bool BackdropChanges::showsInArea(QQuickItem *changed) const
{
    const quint32 dirty = QQuickItemPrivate::get(changed)->dirtyAttributes;
    // A hidden item draws nothing, unless it has just been hidden.
    if (!changed->isVisible() && !(dirty & QQuickItemPrivate::Visible))
        return false;
    QQuickItem *clipping = nullptr;
    QQuickItem *item = changed;
    for (; item && item != m_source; item = item->parentItem()) {
        if (!clipping && item->clip())
            clipping = item;
    }
    if (!item)
        return false;
    // Unclipped, it may draw anywhere; a clipping item that moved leaves a place no longer known.
    if (!clipping || (clipping == changed && (dirty & kMovedAsAWhole)))
        return true;
    return clipping->mapRectToItem(m_source, clipping->boundingRect()).intersects(m_area);
}

void BackdropChanges::redraw()
{
    if (m_capture)
        QMetaObject::invokeMethod(m_capture, "scheduleUpdate", Qt::DirectConnection);
}

#include "moc_BackdropChanges.cpp"
