/*
 * Turns a left-button press that travels far enough into a shift of the panel centre's offset.
 * Mouse events arrive by two ways, the filter on events bound for child items and this item's own
 * handlers, and both feed the same press, move and release state. Until the threshold is passed
 * the children keep their events; after it this item holds the mouse grab.
 */
#include "Views/Panels/PanelCardDrag.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Windows/PanelCenter.h"

#include <QLineF>
#include <QMouseEvent>

PanelCardDrag::PanelCardDrag(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void PanelCardDrag::setCenter(PanelCenter *center)
{
    if (assignChanged(m_center, center))
        Q_EMIT centerChanged();
}

void PanelCardDrag::press(const QPointF &scenePos)
{
    m_pressed = true;
    m_dragging = false;
    m_start = scenePos;
}

bool PanelCardDrag::move(const QPointF &scenePos)
{
    if (!m_pressed || !m_center)
        return false;
    if (!m_dragging) {
        if (QLineF(m_start, scenePos).length() < threshold)
            return false;
        m_dragging = true;
        // Takes the mouse from the child that had it, so the child doesn't see the drag's end as a
        // click.
        grabMouse();
    }
    if (!m_dragStart)
        m_dragStart = m_center->offset();
    // Measured from the press, not the last move, so steps don't add up errors: pressed at (100,
    // 100) and now at (103, 100), the offset is its starting value plus (3, 0).
    const QPointF t = scenePos - m_start;
    m_center->setOffset(*m_dragStart + QSizeF(t.x(), t.y()));
    return true;
}

bool PanelCardDrag::release()
{
    const bool dragging = m_dragging;
    m_pressed = false;
    m_dragging = false;
    m_dragStart.reset();
    return dragging;
}

bool PanelCardDrag::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    // Move events carry NoButton, which is 0, so they pass this test along with the left button.
    if (!mouse || mouse->button() > Qt::LeftButton)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(mouse->scenePosition());
        return false;
    case QEvent::MouseMove:
        return move(mouse->scenePosition());
    case QEvent::MouseButtonRelease:
        // True only after a drag, which keeps that release from the child; a plain click's release
        // goes through.
        return release();
    default:
        return false;
    }
}

void PanelCardDrag::mousePressEvent(QMouseEvent *event)
{
    press(event->scenePosition());
    event->accept();
}

void PanelCardDrag::mouseMoveEvent(QMouseEvent *event)
{
    move(event->scenePosition());
    event->accept();
}

void PanelCardDrag::mouseReleaseEvent(QMouseEvent *event)
{
    release();
    event->accept();
}

void PanelCardDrag::mouseUngrabEvent()
{
    release();
}

#include "moc_PanelCardDrag.cpp"
