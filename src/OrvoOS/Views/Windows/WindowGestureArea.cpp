/*
 * Turns mouse events into window drags and double clicks for the controller. Events aimed at child
 * items pass through the filter first, while the area's own handlers take what the children leave
 * and what follows once it holds the mouse grab; both routes share press, move and release. A
 * press records the start, the first move past the threshold settles whether a drag begins, and a
 * release or a lost grab ends the gesture.
 */
#include "Views/Windows/WindowGestureArea.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Core/Properties/AssignChanged.h"
#include "Views/Windows/AppWindowController.h"
#include "Views/Windows/WindowFrameGeometry.h"

#include <QMouseEvent>

namespace {

constexpr qreal dragThreshold = 4;

} // namespace

WindowGestureArea::WindowGestureArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    // A QQuickItem accepts no buttons by default, so without this the presses the content ignores
    // would not reach the handlers below.
    setAcceptedMouseButtons(Qt::AllButtons);
}

void WindowGestureArea::setController(AppWindowController *controller)
{
    if (assignChanged(m_controller, controller))
        Q_EMIT controllerChanged();
}

void WindowGestureArea::setDesktop(QQuickItem *desktop)
{
    if (assignChanged(m_desktop, desktop))
        Q_EMIT desktopChanged();
}

QPointF WindowGestureArea::screenPoint(const QPointF &scenePos) const
{
    const QPointF desktopPoint = m_desktop ? m_desktop->mapFromScene(scenePos) : scenePos;
    return DesktopSpace::toScreen(desktopPoint);
}

void WindowGestureArea::press(const QPointF &scenePos)
{
    m_pressed = true;
    m_decided = false;
    m_dragging = false;
    // Kept in screen coordinates, measured against the desktop item rather than this one, since
    // this item moves along with the window during the drag.
    m_start = screenPoint(scenePos);
}

bool WindowGestureArea::move(const QPointF &scenePos)
{
    if (!m_pressed || !m_controller)
        return false;
    const QPointF current = screenPoint(scenePos);
    if (!m_decided) {
        if (QLineF(m_start, current).length() < dragThreshold)
            return false;
        // The controller is asked once per press, and a refusal holds until the next one. From
        // (10, 10), a move to (12, 12) is about 2.8 long and stays undecided; (13, 14) is 5 away
        // and decides.
        m_decided = true;
        m_dragging = m_controller->beginDrag(m_start);
        if (m_dragging)
            grabMouse();
    }
    if (!m_dragging)
        return false;
    m_controller->updateDrag(m_start, current);
    return true;
}

bool WindowGestureArea::release(const QPointF &scenePos)
{
    const bool dragging = m_dragging;
    // Cleared before the mouse grab goes, so the ungrab event after a normal release finds no drag
    // left to cancel.
    m_pressed = false;
    m_dragging = false;
    if (dragging && m_controller)
        m_controller->endDrag(m_start, screenPoint(scenePos));
    return dragging;
}

bool WindowGestureArea::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(mouse->scenePosition());
        return false;
    case QEvent::MouseMove:
        // Returning true withholds the event from the child, which happens only while a drag runs.
        return move(mouse->scenePosition());
    case QEvent::MouseButtonRelease:
        return release(mouse->scenePosition());
    case QEvent::MouseButtonDblClick:
        // The content still receives its double click.
        if (m_controller)
            m_controller->doubleClick(screenPoint(mouse->scenePosition()));
        return false;
    default:
        return false;
    }
}

void WindowGestureArea::mousePressEvent(QMouseEvent *event)
{
    press(event->scenePosition());
    event->accept();
}

void WindowGestureArea::mouseMoveEvent(QMouseEvent *event)
{
    move(event->scenePosition());
    event->accept();
}

void WindowGestureArea::mouseReleaseEvent(QMouseEvent *event)
{
    release(event->scenePosition());
    event->accept();
}

void WindowGestureArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_controller)
        m_controller->doubleClick(screenPoint(event->scenePosition()));
    event->accept();
}

void WindowGestureArea::mouseUngrabEvent()
{
    // Losing the pointer mid-drag: the controller commits what was dragged on its next turn.
    if (m_dragging && m_controller)
        m_controller->cancelDrag();
    m_pressed = false;
    m_dragging = false;
}

#include "moc_WindowGestureArea.cpp"
