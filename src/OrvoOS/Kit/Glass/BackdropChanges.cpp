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

// Reads every capture of one window each frame until none redraws: a redraw marks its capture
// changed, which may show in another's area.
class BackdropWindowCaptures final : public QObject
{
    Q_OBJECT

public:
    static BackdropWindowCaptures &of(QQuickWindow *window)
    {
        BackdropWindowCaptures *captures = find(window);
        return captures ? *captures : *new BackdropWindowCaptures(window);
    }
    static BackdropWindowCaptures *find(QQuickWindow *window)
    {
        return window->findChild<BackdropWindowCaptures *>(QString(), Qt::FindDirectChildrenOnly);
    }

    void add(BackdropChanges *changes) { m_all.append(changes); }
    void remove(BackdropChanges *changes) { m_all.removeOne(changes); }

private:
    explicit BackdropWindowCaptures(QQuickWindow *window)
        : QObject(window)
    {
        connect(window, &QQuickWindow::afterAnimating, this, &BackdropWindowCaptures::read);
    }

    void read()
    {
        QList<BackdropChanges *> unread = m_all;
        for (bool redrew = true; redrew;) {
            redrew = false;
            for (auto it = unread.begin(); it != unread.end();) {
                if ((*it)->readChanges()) {
                    it = unread.erase(it);
                    redrew = true;
                } else {
                    ++it;
                }
            }
        }
    }

    QList<BackdropChanges *> m_all;
};

BackdropChanges::BackdropChanges(QObject *parent)
    : QObject(parent)
{
}

BackdropChanges::~BackdropChanges()
{
    if (BackdropWindowCaptures *captures = m_window ? BackdropWindowCaptures::find(m_window) : nullptr)
        captures->remove(this);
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
    if (BackdropWindowCaptures *captures = m_window ? BackdropWindowCaptures::find(m_window) : nullptr)
        captures->remove(this);
    m_window = window;
    if (m_window)
        BackdropWindowCaptures::of(m_window).add(this);
    redraw();
}

bool BackdropChanges::readChanges()
{
    if (!m_window || !m_source || !m_capture)
        return false;
    for (QQuickItem *item = QQuickWindowPrivate::get(m_window)->dirtyItemList; item;
         item = QQuickItemPrivate::get(item)->nextDirtyItem) {
        if (showsInArea(item)) {
            redraw();
            return true;
        }
    }
    return false;
}

bool BackdropChanges::showsInArea(QQuickItem *changed) const
{
    QQuickItem *clipping = nullptr;
    QQuickItem *item = changed;
    for (; item && item != m_source; item = item->parentItem()) {
        if (!clipping && item->clip())
            clipping = item;
    }
    if (!item)
        return false;
    const quint32 dirty = QQuickItemPrivate::get(changed)->dirtyAttributes;
    // A hidden item draws nothing, unless it has just been hidden or others draw its texture:
    // those are the shown items beside it. A capture of shown items in the source is left out,
    // as their own changes are read.
    if (!changed->isVisible() && !(dirty & QQuickItemPrivate::Visible)) {
        QQuickItem *parent = changed->parentItem();
        if (!changed->isTextureProvider() || !parent || capturesShownItemInSource(changed))
            return false;
        QRectF around = parent->boundingRect();
        for (QQuickItem *sibling : parent->childItems()) {
            if (sibling->isVisible())
                around |= sibling->mapRectToItem(parent, sibling->boundingRect());
        }
        return parent->mapRectToItem(m_source, around).intersects(m_area);
    }
    // Unclipped, it may draw anywhere; a clipping item that moved leaves a place no longer known.
    if (!clipping || (clipping == changed && (dirty & kMovedAsAWhole)))
        return true;
    return clipping->mapRectToItem(m_source, clipping->boundingRect()).intersects(m_area);
}

bool BackdropChanges::capturesShownItemInSource(const QQuickItem *provider) const
{
    const auto *captured = provider->property("sourceItem").value<QQuickItem *>();
    if (!captured || !captured->isVisible())
        return false;
    for (const QQuickItem *item = captured; item; item = item->parentItem()) {
        if (item == m_source)
            return true;
    }
    return false;
}

void BackdropChanges::redraw()
{
    if (m_capture)
        QMetaObject::invokeMethod(m_capture, "scheduleUpdate", Qt::DirectConnection);
}

#include "BackdropChanges.moc"
#include "moc_BackdropChanges.cpp"
