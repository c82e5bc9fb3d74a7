/*
 * Turns a window's pointer events into long presses. The event filter passes presses and moves to
 * pressChanged, which feeds the MenuHold timer, and releases, cancelled touches and lost focus to
 * endPress, which stops it. A hold that completes reaches openHeld, which asks the centre for a
 * right click at that point. Regions share the watch through join and leave.
 */
#include "Shared/ContextMenu/MenuHoldWatch.h"

#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

// The window is the parent, so the watch is destroyed with it at the latest.
MenuHoldWatch::MenuHoldWatch(QQuickWindow *window, const Services &services)
    : QObject(window)
    , m_window(window)
    , m_services(services)
{
    window->installEventFilter(this);
}

MenuHoldWatch *MenuHoldWatch::join(QQuickWindow *window, const QUuid &region, const Services &services)
{
    // The window's own children serve as the register of watches; the empty name matches by type
    // alone.
    auto *watch = window->findChild<MenuHoldWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new MenuHoldWatch(window, services);
    watch->m_regions.insert(region);
    return watch;
}

void MenuHoldWatch::leave(const QUuid &region)
{
    m_regions.remove(region);
    if (!m_regions.isEmpty())
        return;
    // Out of the window's children at once, so that a region joining next gets a watch of its own.
    m_window->removeEventFilter(this);
    // Deletion waits for the event loop, so a call still running in this object can finish.
    setParent(nullptr);
    deleteLater();
}

bool MenuHoldWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button starts a hold; the test is limited to presses because a move
        // reports no button.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton)
            break;
        if (event->type() == QEvent::MouseButtonRelease) {
            if (mouse->button() == Qt::LeftButton)
                endPress();
            break;
        }
        pressChanged(mouse->scenePosition(), event->type() == QEvent::MouseButtonPress);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // Only the first touch point is timed.
        if (touch->pointCount() > 0)
            pressChanged(touch->point(0).scenePosition(), event->type() == QEvent::TouchBegin);
        break;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::FocusOut:
        endPress();
        break;
    default:
        break;
    }
    // The base filter returns false, so the window still receives the event.
    return QObject::eventFilter(watched, event);
}

void MenuHoldWatch::pressChanged(QPointF scenePoint, bool begins)
{
    if (begins) {
        m_hold.cancel();
        m_pressed = true;
        m_pressStart = scenePoint;
    }
    // Moves also arrive while no button is down, and those must not start a hold.
    if (!m_pressed)
        return;
    // The start stays fixed while the current point moves, so the hold can compare the two.
    m_hold.update(m_pressStart, scenePoint, m_services.clock, this, [this](QPointF point) { openHeld(point); });
}

void MenuHoldWatch::endPress()
{
    m_pressed = false;
    m_hold.cancel();
}

// A pending dialog covers every region, and an open menu stays as it is.
void MenuHoldWatch::openHeld(QPointF point)
{
    ContextMenuCenter &center = m_services.menus;
    if (center.isOpen() || (m_services.confirm && m_services.confirm->hasRequest()))
        return;
    // The centre knows regions of other windows too, so the hit is checked against this window's
    // ids before anything opens.
    const auto hit = center.target(point, m_services.system);
    if (hit && m_regions.contains(hit->first))
        center.rightClick(point, m_services.system);
}

#include "moc_MenuHoldWatch.cpp"
