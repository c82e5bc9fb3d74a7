/*
 * Keeps the regions that offer a context menu and the state of the one open menu. A right click
 * asks target for the region under the point, builds its rows and passes them to show, or closes
 * the open menu when there are no rows. Both show and close go through finishOpen, so the previous
 * menu's callbacks run before its state is replaced or cleared.
 */
#include "Model/Menus/ContextMenuCenter.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/SystemState/SystemState.h"

#include <algorithm>

ContextMenuCenter::ContextMenuCenter(QObject *parent)
    : QObject(parent)
{
}

void ContextMenuCenter::show(const QList<MenuItem> &items, QPointF point, std::function<void()> onDismiss)
{
    if (items.isEmpty())
        return;
    // Must come before the new callback is stored, or the new menu's callback would run for the
    // old one.
    finishOpen();
    m_onDismiss = std::move(onDismiss);
    m_items = items;
    Q_EMIT itemsChanged();
    setLocation(point);
    // A fresh identity draws the menu anew even at the same point.
    m_id = QUuid::createUuid();
    Q_EMIT idChanged();
}

void ContextMenuCenter::rightClick(QPointF point, const SystemState &system)
{
    const auto hit = target(point, system);
    const QList<MenuItem> items = hit && hit->second.items ? hit->second.items() : QList<MenuItem>();
    if (items.isEmpty()) {
        close();
        return;
    }
    show(items, point);
    // Set only after show, whose finishOpen clears it, and before onOpen, so that a close from
    // within onOpen still reaches this region's onClose.
    m_openRegion = hit->first;
    if (hit->second.onOpen)
        hit->second.onOpen();
}

bool ContextMenuCenter::coversOverWindows(QPointF point)
{
    // Emitted before the search because listeners may change m_regions, which must not happen
    // during the iteration.
    Q_EMIT aboutToHitTest();
    return std::any_of(m_regions.cbegin(), m_regions.cend(),
                       [point](const Region &region) { return region.layer >= 1 && region.frame.contains(point); });
}

std::optional<std::pair<QUuid, ContextMenuCenter::Region>> ContextMenuCenter::target(QPointF point, const SystemState &system)
{
    Q_EMIT aboutToHitTest();

    // Edges: minimum inclusive, maximum exclusive. Regions not laid out yet never count.
    const auto contains = [point](const QRectF &frame) {
        return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom();
    };
    // These pointers into m_regions hold only while the hash is unchanged; the result is therefore
    // returned as a copy.
    QList<std::pair<QUuid, const Region *>> hits;
    for (auto it = m_regions.cbegin(); it != m_regions.cend(); ++it) {
        if (it->frame.width() > 1 && contains(it->frame))
            hits.append({it.key(), &it.value()});
    }

    // One tier is chosen before sizes are compared: regions over the windows, else those of the
    // front window under the point, else those under every window.
    std::function<bool(const Region &)> candidate = [](const Region &region) { return region.layer > 0; };
    const bool above = std::any_of(hits.cbegin(), hits.cend(), [&](const auto &hit) { return candidate(*hit.second); });
    if (!above) {
        std::optional<WindowKey> front;
        const QList<WindowKey> &order = system.windows().zOrder();
        const QHash<WindowKey, WindowState> &states = system.windows().states();
        // The order runs from back to front, so it is walked in reverse to meet the topmost window
        // first.
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            const auto state = states.constFind(*it);
            if (state == states.cend() || state->isMinimized)
                continue;
            if (contains(DesktopSpace::toScreen(state->frame))) {
                front = *it;
                break;
            }
        }
        // A window hides the desktop even where it offers no region: the search then finds nothing
        // rather than falling through.
        if (front)
            candidate = [front](const Region &region) { return region.layer == 0 && region.window == front; };
        else
            candidate = [](const Region &region) { return region.layer < 0; };
    }

    // The innermost of nested regions wins; on equal areas the first met stays.
    const std::pair<QUuid, const Region *> *best = nullptr;
    // With nested regions of 200 by 100 and 50 by 20, the areas are 20000 and 1000, so the second
    // wins.
    for (const auto &hit : std::as_const(hits)) {
        const QRectF &frame = hit.second->frame;
        if (candidate(*hit.second)
            && (!best || frame.width() * frame.height() < best->second->frame.width() * best->second->frame.height()))
            best = &hit;
    }
    if (!best)
        return std::nullopt;
    return std::pair{best->first, *best->second};
}

void ContextMenuCenter::finishOpen()
{
    if (m_openRegion) {
        const auto region = m_regions.constFind(*m_openRegion);
        // Cleared before onClose runs, so a nested close does not call it again.
        m_openRegion.reset();
        // A copy runs: the callback may remove its own region.
        if (const std::function<void()> onClose = region != m_regions.cend() ? region->onClose : nullptr)
            onClose();
    }
    // Taken out before it runs, so it runs at most once even if it opens another menu.
    if (const std::function<void()> dismiss = std::exchange(m_onDismiss, {}))
        dismiss();
}

void ContextMenuCenter::close()
{
    // The callbacks run while the location is still set, so isOpen() is true inside them.
    finishOpen();
    setLocation(std::nullopt);
}

void ContextMenuCenter::registerRegion(const QUuid &id, Region region)
{
    m_regions.insert(id, std::move(region));
}

void ContextMenuCenter::removeRegion(const QUuid &id)
{
    // If this region's menu is open, its onClose will no longer be found and does not run.
    m_regions.remove(id);
}

MenuListModel *ContextMenuCenter::menuModel()
{
    return new MenuListModel(m_items, [this] { close(); });
}

void ContextMenuCenter::setLocation(std::optional<QPointF> location)
{
    if (location == m_location)
        return;
    m_location = location;
    // Only a real point is remembered, so closing leaves the last one in place for locationOrLast.
    if (location)
        m_lastLocation = *location;
    Q_EMIT locationChanged();
}

#include "moc_ContextMenuCenter.cpp"
