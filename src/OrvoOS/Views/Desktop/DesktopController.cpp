/*
 * Translates pointer and Escape input on the desktop into calls on the shared SystemState and
 * reports the results back as properties. The selection itself lives in the system's pages, so
 * selecting() reads it there, while the marquee and the full-screen flag are copies held here.
 * dragTo() runs for each move and endDrag() must follow, or the selection stays set.
 */
#include "Views/Desktop/DesktopController.h"

#include "Core/DesktopSpace/DesktopSpace.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/SystemState/SystemState.h"

#include <algorithm>

DesktopController::DesktopController(QObject *parent)
    : QObject(parent)
{
}

void DesktopController::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    if (m_system) {
        // pages() and windows() are separate senders; left connected, the old system would go on
        // driving this object.
        disconnect(&m_system->pages(), nullptr, this, nullptr);
        disconnect(&m_system->windows(), nullptr, this, nullptr);
    }
    m_system = system;
    if (m_system) {
        connect(&m_system->pages(), &PageRequests::desktopSelectionChanged, this, &DesktopController::selectingChanged);
        connect(&m_system->windows(), &WindowTable::inFullScreenChanged, this, &DesktopController::updateFullScreen);
    }
    // The new system may differ in selection and full screen without emitting anything, so both
    // are brought up to date here.
    Q_EMIT systemChanged();
    Q_EMIT selectingChanged();
    updateFullScreen();
}

bool DesktopController::escape()
{
    if (!m_system || !m_system->windows().inFullScreen())
        return false;
    m_system->windows().tiling().exitFullScreen();
    return true;
}

bool DesktopController::selecting() const
{
    return m_system && m_system->pages().desktopSelection().has_value();
}

QRectF DesktopController::selectionRect(QPointF start, QPointF current)
{
    QRectF rect(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
                std::abs(current.x() - start.x()), std::abs(current.y() - start.y()));
    if (rect.top() < DesktopSpace::menuBarHeight) {
        // The height is cut before the move because it needs the old bottom edge. With a bar 30
        // high, a drag from (100, 200) to (300, 10) has top 10 and height 190, and ends with top
        // 30 and height 170.
        rect.setHeight(std::max(rect.bottom() - DesktopSpace::menuBarHeight, 0.0));
        rect.moveTop(DesktopSpace::menuBarHeight);
    }
    return rect;
}

void DesktopController::click()
{
    if (!m_system)
        return;
    m_system->overlays().dismissOverlays();
    m_system->windows().setDesktopActive(true);
}

void DesktopController::dragTo(QPointF start, QPointF current)
{
    if (!m_system)
        return;
    // Only the first move of a drag finds no selection, so overlays are dismissed once.
    if (!m_system->pages().desktopSelection())
        m_system->overlays().dismissOverlays();
    const QRectF rect = selectionRect(start, current);
    m_system->pages().setDesktopSelection(rect);
    if (rect != m_marquee) {
        m_marquee = rect;
        Q_EMIT marqueeChanged();
    }
}

void DesktopController::endDrag()
{
    if (m_system)
        m_system->pages().setDesktopSelection(std::nullopt);
}

void DesktopController::updateFullScreen()
{
    const bool full = m_system && m_system->windows().inFullScreen();
    if (assignChanged(m_inFullScreen, full))
        Q_EMIT inFullScreenChanged();
}

#include "moc_DesktopController.cpp"
