#pragma once

#include "Model/Menus/MenuItem.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/SystemState/WindowKey.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class SystemState;

// The one open context menu of the system and every region that offers one. Points and region
// frames are in the screen space (the host window's scene, menu bar included); window frames are
// in desktop space (DesktopSpace).
//
// Only items, location and id are observed; regions change on every layout and notify nobody.
class ContextMenuCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MenuItems items READ menuItems NOTIFY itemsChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY locationChanged)
    // The point of the open menu; the last one once it has closed.
    Q_PROPERTY(QPointF location READ locationOrLast NOTIFY locationChanged)
    Q_PROPERTY(QUuid id READ id NOTIFY idChanged)

public:
    struct Region {
        QRectF frame;
        // The window the region's content lies in; set only for layer 0.
        std::optional<WindowKey> window;
        // Below 0: under every window (the desktop); 0: inside a window; above 0: over every window.
        int layer = 0;
        std::function<QList<MenuItem>()> items;
        std::function<void()> onOpen;
        std::function<void()> onClose;
    };

    explicit ContextMenuCenter(QObject *parent = nullptr);

    QList<MenuItem> items() const { return m_items; }
    MenuItems menuItems() const { return MenuItems{m_items}; }
    std::optional<QPointF> location() const { return m_location; }
    bool isOpen() const { return m_location.has_value(); }
    QPointF locationOrLast() const { return m_lastLocation; }
    QUuid id() const { return m_id; }

    // Opens the items at a point; an empty list changes nothing (the dismiss callback is dropped).
    void show(const QList<MenuItem> &items, QPointF point, std::function<void()> onDismiss = {});
    Q_INVOKABLE void show(const MenuItems &items, QPointF point) { show(items.items, point); }
    // Opens the menu of the region under the point, or closes the open menu when there is none.
    void rightClick(QPointF point, const SystemState &system);
    // The region a right click at the point would open, with its identity.
    std::optional<std::pair<QUuid, Region>> target(QPointF point, const SystemState &system);
    // Whether a region that lies over every window (above 0) covers the point, as the regions lie
    // now: a region hidden or moved since the last right click counts where it is, or not at all.
    bool coversOverWindows(QPointF point);
    // Runs the open menu's close callbacks; leaves items and location alone.
    void finishOpen();
    // The closing action of the overlay: the close callbacks, then no menu.
    Q_INVOKABLE void close();

    // Registration replaces the entry of that identity; no observer hears of it.
    void registerRegion(const QUuid &id, Region region);
    void removeRegion(const QUuid &id);

    // A fresh list model of the current items, whose choices close this menu first.
    Q_INVOKABLE MenuListModel *menuModel();

Q_SIGNALS:
    void itemsChanged();
    void locationChanged();
    void idChanged();
    // Before a region is looked for under a point: live regions bring their frames up to date.
    void aboutToHitTest();

private:
    void setLocation(std::optional<QPointF> location);

    QList<MenuItem> m_items;
    std::optional<QPointF> m_location;
    QPointF m_lastLocation;
    QUuid m_id = QUuid::createUuid();
    QHash<QUuid, Region> m_regions;
    std::optional<QUuid> m_openRegion;
    std::function<void()> m_onDismiss;
};
