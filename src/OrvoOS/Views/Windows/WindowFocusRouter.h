#pragma once

#include "Core/Qml/EngineServices.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ContextMenuCenter;
class QQuickWindow;
class SystemState;

// Lies over the whole screen, menu bar included (screen coordinates), and sees every mouse press of
// its window before the press is delivered, without ever taking it: a press outside Control Center
// or the widgets panel closes them once the press has been delivered, and a press on a window
// that is not the focused one focuses it first, unless a menu lies over it. It takes no hits itself.
class WindowFocusRouter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    // Whether a dropdown of the menu bar shows: a press then lands on its rows or only closes it.
    Q_PROPERTY(bool barMenuShown READ barMenuShown WRITE setBarMenuShown NOTIFY barMenuShownChanged)

public:
    enum class Outcome { nothing, dismissOverlays, focus };

    explicit WindowFocusRouter(QQuickItem *parent = nullptr);
    ~WindowFocusRouter() override;

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    bool barMenuShown() const { return m_barMenuShown; }
    void setBarMenuShown(bool shown);
    // Tests hand the menu centre over; QML-made routers find the engine's.
    void setMenus(ContextMenuCenter *menus) { m_givenMenus = menus; }

    // What a press at a screen point does; a focus happens at once, a dismissal later.
    Outcome route(const QPointF &point);

Q_SIGNALS:
    void systemChanged();
    void barMenuShownChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);
    ContextMenuCenter *menus();

    EngineService<ContextMenuCenter> m_menus;
    QPointer<ContextMenuCenter> m_givenMenus;
    QPointer<SystemState> m_system;
    QPointer<QQuickWindow> m_watched;
    bool m_barMenuShown = false;
};
