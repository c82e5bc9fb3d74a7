#include "Kit/Glass/BackdropChanges.h"

#include "Core/Properties/AssignChanged.h"

#include <QQuickWindow>
#include <QSGTextureProvider>

#include <algorithm>

// The items changed since the last frame, and the capture's own texture, are reached only inside
// Qt Quick.
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>

namespace {

constexpr quint32 kMovedAsAWhole = QQuickItemPrivate::TransformOrigin | QQuickItemPrivate::Transform
    | QQuickItemPrivate::BasicTransform | QQuickItemPrivate::Position | QQuickItemPrivate::Size
    | QQuickItemPrivate::ParentChanged | QQuickItemPrivate::Window;

} // namespace

// Reads every capture of one window as each frame is synchronised, until none redraws: a redraw
// counts as a change of its capture, which may show in another's area. Runs where the frame is
// synchronised (the render thread, while the interface thread waits), so that a redraw joins the
// frame being made: asked any earlier, from the interface thread, it would also ask for a frame
// after it.
//
// Every capture of the window, ours or not (a ShaderEffectSource, a layer), also asks its item
// for another frame whenever what it captures changes, though the frame that has the change draws
// it again already. Every frame here is drawn whole, so that request doubled the cost of each
// change under a capture; it is dropped once the capture's texture exists.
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
        , m_window(window)
    {
        connect(window, &QQuickWindow::beforeSynchronizing, this, &BackdropWindowCaptures::read,
                Qt::DirectConnection);
        connect(window, &QQuickWindow::afterSynchronizing, this, &BackdropWindowCaptures::quietChangedCaptures,
                Qt::DirectConnection);
    }

    void read()
    {
        for (QQuickItem *item = QQuickWindowPrivate::get(m_window)->dirtyItemList; item;
             item = QQuickItemPrivate::get(item)->nextDirtyItem) {
            if (item->inherits("QQuickShaderEffectSource"))
                m_changedCaptures.append(item);
        }
        QList<BackdropChanges *> unread = m_all;
        QList<QQuickItem *> redrawn;
        for (bool redrew = true; redrew;) {
            redrew = false;
            for (auto it = unread.begin(); it != unread.end();) {
                if ((*it)->readChanges(redrawn)) {
                    redrawn.append((*it)->m_capture);
                    it = unread.erase(it);
                    redrew = true;
                } else {
                    ++it;
                }
            }
        }
    }

    // Their textures exist once synchronised.
    void quietChangedCaptures()
    {
        for (QQuickItem *capture : std::as_const(m_changedCaptures)) {
            QSGTextureProvider *provider = capture->textureProvider();
            if (QSGTexture *texture = provider ? provider->texture() : nullptr)
                QObject::disconnect(texture, SIGNAL(updateRequested()), capture, SLOT(update()));
        }
        m_changedCaptures.clear();
    }

    QQuickWindow *m_window;
    // Captures changed in the frame being synchronised; the interface thread waits meanwhile.
    QList<QQuickItem *> m_changedCaptures;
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

QVariantList BackdropChanges::listed(const ItemList &items)
{
    QVariantList list;
    for (const QPointer<QQuickItem> &item : items) {
        if (item)
            list.append(QVariant::fromValue(item.data()));
    }
    return list;
}

bool BackdropChanges::assignList(ItemList &items, const QVariantList &value)
{
    ItemList assigned;
    for (const QVariant &item : value) {
        if (auto *quickItem = qobject_cast<QQuickItem *>(item.value<QObject *>()))
            assigned.append(quickItem);
    }
    if (assigned == items)
        return false;
    items = assigned;
    return true;
}

void BackdropChanges::setWithinBounds(const QVariantList &items)
{
    if (assignList(m_withinBounds, items))
        Q_EMIT withinBoundsChanged();
}

void BackdropChanges::setDrawnStraight(const QVariantList &items)
{
    if (assignList(m_drawnStraight, items))
        Q_EMIT drawnStraightChanged();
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

bool BackdropChanges::readChanges(const QList<QQuickItem *> &redrawn)
{
    if (!m_window || !m_source || !m_capture)
        return false;
    bool changed = std::any_of(redrawn.begin(), redrawn.end(), [this](QQuickItem *item) { return showsInArea(item); });
    for (QQuickItem *item = QQuickWindowPrivate::get(m_window)->dirtyItemList; item && !changed;
         item = QQuickItemPrivate::get(item)->nextDirtyItem) {
        changed = showsInArea(item);
    }
    return changed && redrawInThisFrame();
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
    if (dirty == QQuickItemPrivate::Content) {
        if (among(m_drawnStraight, changed))
            return false;
        if (const QQuickItem *bounded = among(m_withinBounds, changed))
            return bounded->mapRectToItem(m_source, bounded->boundingRect()).intersects(m_area);
    }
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

const QQuickItem *BackdropChanges::among(const ItemList &items, const QQuickItem *item) const
{
    for (; item && item != m_source; item = item->parentItem()) {
        if (std::any_of(items.begin(), items.end(), [item](const QPointer<QQuickItem> &listed) { return listed.data() == item; }))
            return item;
    }
    return nullptr;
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

bool BackdropChanges::redrawInThisFrame()
{
    QSGTextureProvider *provider = m_capture->textureProvider();
    auto *layer = provider ? qobject_cast<QSGLayer *>(provider->texture()) : nullptr;
    if (!layer)
        return false;
    layer->scheduleUpdate();
    return true;
}

void BackdropChanges::redraw()
{
    if (m_capture)
        QMetaObject::invokeMethod(m_capture, "scheduleUpdate", Qt::DirectConnection);
}

#include "BackdropChanges.moc"
#include "moc_BackdropChanges.cpp"
