/*
 * Keeps one item's area known to the engine's ContextMenuCenter under m_id. The centre's
 * aboutToHitTest signal runs refresh, which registers the current frame, layer and callbacks or
 * withdraws the entry. Scene changes take a second path: itemChange calls watch, which moves m_id
 * from the old window's MenuHoldWatch to the new one's.
 */
#include "Shared/ContextMenu/ContextMenuRegion.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuScript.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Kit/WindowChrome/WindowEnvironment.h"

#include <QQuickWindow>

ContextMenuRegion::ContextMenuRegion(QQuickItem *parent) : QQuickItem(parent) {}

ContextMenuRegion::~ContextMenuRegion()
{
    // The watch counts regions by id, so leaving here lets it go with its last region.
    watch(nullptr);
    if (ContextMenuCenter *center = m_menus.of(this))
        center->removeRegion(m_id);
}

void ContextMenuRegion::componentComplete()
{
    QQuickItem::componentComplete();
    // Nothing is registered yet: the first entry is made by refresh at the next hit test.
    if (ContextMenuCenter *center = m_menus.of(this))
        connect(center, &ContextMenuCenter::aboutToHitTest, this, &ContextMenuRegion::refresh);
}

void ContextMenuRegion::setLayer(int layer)
{
    if (assignChanged(m_layer, layer))
        Q_EMIT layerChanged();
}

void ContextMenuRegion::setItems(const QJSValue &items)
{
    m_items = items;
    Q_EMIT itemsChanged();
}

void ContextMenuRegion::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watch(data.window);
}

void ContextMenuRegion::refresh()
{
    ContextMenuCenter *center = m_menus.of(this);
    if (!center)
        return;
    // An entry left behind by a hidden item would go on matching at its last frame.
    if (!window() || !isVisible()) {
        center->removeRegion(m_id);
        return;
    }
    ContextMenuCenter::Region region;
    region.frame = mapRectToScene(QRectF(0, 0, width(), height()));
    region.layer = m_layer;
    // Only layer 0 names a window; an item with no WindowEnvironment falls under "app:settings".
    if (m_layer == 0) {
        const WindowEnvironment *environment = WindowEnvironment::of(this);
        region.window = WindowKey::fromString(environment ? environment->windowKey() : QStringLiteral("app:settings"));
    }
    // The centre keeps these callbacks, so they hold a guarded pointer and do nothing once the
    // item is destroyed.
    const QPointer<ContextMenuRegion> self(this);
    region.items = [self] {
        if (!self || !self->m_items.isCallable())
            return QList<MenuItem>();
        return MenuScript::build(self->m_items.call());
    };
    region.onOpen = [self] {
        if (self)
            Q_EMIT self->opened();
    };
    region.onClose = [self] {
        if (self)
            Q_EMIT self->closed();
    };
    center->registerRegion(m_id, std::move(region));
}

void ContextMenuRegion::watch(QQuickWindow *window)
{
    if (m_watch)
        m_watch->leave(m_id);
    m_watch = nullptr;
    Clock *clock = m_clock.of(this);
    ContextMenuCenter *center = m_menus.of(this);
    const SystemState *system = m_system.of(this);
    // The confirm centre may be null, but the other three are needed, as Services holds references
    // to them.
    if (window && clock && center && system)
        m_watch = MenuHoldWatch::join(window, m_id, {*clock, *center, *system, m_confirm.of(this)});
}

#include "moc_ContextMenuRegion.cpp"
