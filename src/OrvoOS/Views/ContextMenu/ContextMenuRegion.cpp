/*
 * Ties an item's area to a context menu whose entries come from a script function. When the centre
 * emits aboutToHitTest, refresh() registers the item's current frame, layer and callbacks under
 * m_id, or withdraws them while the item is hidden or outside a window. A second path goes through
 * an event filter on the window: pressChanged() passes left presses and touches to m_hold, whose
 * callback, openHeld(), asks the centre for the menu a right click there would open.
 */
#include "Views/ContextMenu/ContextMenuRegion.h"

#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuScript.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Kit/WindowChrome/WindowEnvironment.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

ContextMenuRegion::ContextMenuRegion(QQuickItem *parent) : QQuickItem(parent) {}

ContextMenuRegion::~ContextMenuRegion()
{
    if (ContextMenuCenter *center = m_menus.of(this))
        center->removeRegion(m_id);
}

void ContextMenuRegion::componentComplete()
{
    QQuickItem::componentComplete();
    if (ContextMenuCenter *center = m_menus.of(this))
        connect(center, &ContextMenuCenter::aboutToHitTest, this, &ContextMenuRegion::refresh);
}

void ContextMenuRegion::setLayer(int layer)
{
    if (m_layer == layer)
        return;
    m_layer = layer;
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
    // The new window is null when the item leaves its scene; watch() then only drops the old
    // filter.
    if (change == ItemSceneChange)
        watch(data.window);
    // An item hidden in mid-press must not open its menu, so the running hold ends here.
    if (change == ItemVisibleHasChanged && !data.boolValue)
        m_hold.cancel();
}

void ContextMenuRegion::refresh()
{
    ContextMenuCenter *center = m_menus.of(this);
    if (!center)
        return;
    if (!window() || !isVisible()) {
        center->removeRegion(m_id);
        return;
    }
    ContextMenuCenter::Region region;
    // Taken afresh in scene coordinates at each refresh, so moves and scrolling need no tracking
    // of their own.
    region.frame = mapRectToScene(QRectF(0, 0, width(), height()));
    region.layer = m_layer;
    // Only layer 0 is tied to a window; an item there without a WindowEnvironment counts as part
    // of "app:settings".
    if (m_layer == 0) {
        const WindowEnvironment *environment = WindowEnvironment::of(this);
        region.window = WindowKey::fromString(environment ? environment->windowKey() : QStringLiteral("app:settings"));
    }
    // The centre keeps these closures and may call them after the item is gone, so they hold a
    // guarded pointer instead of this.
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
    // The old filter goes first, and the press with it, since its release would arrive in a window
    // no longer watched.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_hold.cancel();
    m_pressed = false;
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

// Watches the window's pointer events without taking any: the content keeps its own clicks and
// drags while the press is timed.
bool ContextMenuRegion::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons neither start a hold nor end one that the left button began.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton)
            break;
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            m_pressed = false;
            m_hold.cancel();
            break;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            pressChanged(mouse->scenePosition(), event->type() == QEvent::MouseButtonPress);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->pointCount() > 0)
            pressChanged(touch->point(0).scenePosition(), event->type() == QEvent::TouchBegin);
        break;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::FocusOut:
        m_pressed = false;
        m_hold.cancel();
        break;
    default:
        break;
    }
    return QQuickItem::eventFilter(watched, event);
}

void ContextMenuRegion::pressChanged(QPointF scenePoint, bool begins)
{
    if (begins) {
        m_hold.cancel();
        // Whether the press belongs to this item is settled once, at its start. Later moves only
        // pass their point on, and moves without such a press, such as hovering, stop at the check
        // below.
        m_pressed = isVisible() && contains(mapFromScene(scenePoint));
        m_pressStart = scenePoint;
    }
    Clock *clock = m_clock.of(this);
    if (!m_pressed || !clock)
        return;
    m_hold.update(m_pressStart, scenePoint, *clock, this, [this](QPointF point) { openHeld(point); });
}

// Opens only the menu a right click at the press's start would open, and only when it is this
// region's: of nested regions timing the same press, the innermost one opens, once. A pending
// dialog covers every region.
void ContextMenuRegion::openHeld(QPointF point)
{
    ContextMenuCenter *center = m_menus.of(this);
    const SystemState *system = m_system.of(this);
    const ConfirmCenter *confirm = m_confirm.of(this);
    if (!center || center->isOpen() || !system || (confirm && confirm->hasRequest()))
        return;
    // Hit-tested at the moment the hold completes, so the answer reflects the regions as they
    // stand then, not as they stood at the press.
    const auto hit = center->target(point, *system);
    if (hit && hit->first == m_id)
        center->rightClick(point, *system);
}
