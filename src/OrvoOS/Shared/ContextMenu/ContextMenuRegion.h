#pragma once

#include "Core/Qml/EngineServices.h"
#include "Shared/ContextMenu/MenuHoldWatch.h"

#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class ConfirmCenter;
class ContextMenuCenter;
class SystemState;

// Gives the area it covers a context menu: a right click, a Control-click or a long press there
// opens the items that `items` returns at that moment (a body as MenuScript reads it, or a
// menuItems value). menuLayer 0 belongs to the hosting window; below 0 lies under every window (the
// desktop), above 0 over every window (the Dock).
//
// The region is registered while it is shown; its frame, layer and window are read afresh each
// time a right click looks for its region, so moving, scrolling and reparenting cost nothing. Long
// presses are timed by one MenuHoldWatch per window, whatever the number of regions. The menus, the
// system and the confirm centre are its engine's.
class ContextMenuRegion : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int menuLayer READ layer WRITE setLayer NOTIFY layerChanged)
    Q_PROPERTY(QJSValue items READ items WRITE setItems NOTIFY itemsChanged)

public:
    explicit ContextMenuRegion(QQuickItem *parent = nullptr);
    ~ContextMenuRegion() override;

    int layer() const { return m_layer; }
    void setLayer(int layer);
    QJSValue items() const { return m_items; }
    void setItems(const QJSValue &items);
    QUuid regionId() const { return m_id; }

Q_SIGNALS:
    void layerChanged();
    void itemsChanged();
    // The region's menu has opened; it has closed.
    void opened();
    void closed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void refresh();
    void watch(QQuickWindow *window);

    EngineService<Clock> m_clock;
    EngineService<ContextMenuCenter> m_menus;
    EngineService<SystemState> m_system;
    EngineService<ConfirmCenter> m_confirm;
    QUuid m_id = QUuid::createUuid();
    int m_layer = 0;
    QJSValue m_items;
    QPointer<MenuHoldWatch> m_watch;
};
