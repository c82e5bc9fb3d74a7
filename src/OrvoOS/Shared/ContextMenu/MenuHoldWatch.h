#pragma once

#include "Model/Menus/MenuHold.h"

#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUuid>

class ConfirmCenter;
class ContextMenuCenter;
class QQuickWindow;
class SystemState;

// Times long presses for every context-menu region of one window: a single watch per window,
// shared by its regions and gone with the last of them, so a window full of regions (a sidebar's
// rows, a folder's icons) filters its pointer events once. It only watches; the content keeps its
// own clicks and drags while a press is timed. A press held long enough opens the menu a right
// click at the press's start would open, when that menu is one of this window's regions.
class MenuHoldWatch : public QObject
{
    Q_OBJECT

public:
    // What a held press is timed on and opens through; the confirm centre, when there is one,
    // holds menus back while it asks. All outlive the window.
    struct Services
    {
        Clock &clock;
        ContextMenuCenter &menus;
        const SystemState &system;
        const ConfirmCenter *confirm = nullptr;
    };

    // The window's watch, made on first use with the first region's services; each region that
    // joins leaves once.
    static MenuHoldWatch *join(QQuickWindow *window, const QUuid &region, const Services &services);
    void leave(const QUuid &region);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuHoldWatch(QQuickWindow *window, const Services &services);

    void pressChanged(QPointF scenePoint, bool begins);
    void openHeld(QPointF point);
    void endPress();

    QQuickWindow *m_window;
    Services m_services;
    QSet<QUuid> m_regions;
    MenuHold m_hold;
    bool m_pressed = false;
    QPointF m_pressStart;
};
