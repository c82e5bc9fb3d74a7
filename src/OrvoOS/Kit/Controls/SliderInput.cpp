/*
 * Follows one left-button press through its moves to a release or the loss of the grab. Moves stay
 * silent until the pointer is kDragDistance from the press point; after that each move emits
 * dragged(), even back near the start.
 */
#include "Kit/Controls/SliderInput.h"

#include "Kit/Controls/SliderMapping.h"

#include <QLineF>
#include <QMouseEvent>

SliderInput::SliderInput(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void SliderInput::setInset(qreal inset)
{
    if (qFuzzyCompare(m_inset, inset))
        return;
    m_inset = inset;
    Q_EMIT insetChanged();
}

double SliderInput::fractionAt(qreal x) const
{
    return SliderMapping::fractionAt(x, width(), m_inset);
}

void SliderInput::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_dragging = false;
    m_start = event->position();
    event->accept();
}

void SliderInput::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    if (!m_dragging && QLineF(m_start, event->position()).length() < kDragDistance)
        return;
    if (!m_dragging) {
        m_dragging = true;
        // From here on a parent that filters mouse events, such as a Flickable, leaves the grab
        // with this item.
        setKeepMouseGrab(true);
    }
    Q_EMIT dragged(fractionAt(event->position().x()));
}

void SliderInput::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Cleared here so that the ungrab following a release finds no drag and does not emit
    // finished() again.
    m_pressed = false;
    m_dragging = false;
    setKeepMouseGrab(false);
    Q_EMIT finished(fractionAt(event->position().x()));
}

void SliderInput::mouseUngrabEvent()
{
    // Read before the reset, since a press that never became a drag is dropped silently.
    const bool wasDragging = m_dragging;
    m_pressed = false;
    m_dragging = false;
    setKeepMouseGrab(false);
    if (wasDragging)
        Q_EMIT finished(QVariant());
}

#include "moc_SliderInput.cpp"
