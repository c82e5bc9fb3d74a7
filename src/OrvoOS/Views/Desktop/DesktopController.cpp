#include "Views/Desktop/DesktopController.h"

#include "Core/DesktopSpace/DesktopSpace.h"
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
    if (m_system)
        disconnect(m_system, nullptr, this, nullptr);
    m_system = system;
    if (m_system) {
        connect(m_system, &SystemState::desktopSelectionChanged, this, &DesktopController::selectingChanged);
        connect(m_system, &SystemState::zOrderChanged, this, &DesktopController::updateFullScreen);
        connect(m_system, &SystemState::windowsChanged, this, &DesktopController::updateFullScreen);
        connect(m_system, &SystemState::windowChanged, this, &DesktopController::updateFullScreen);
    }
    Q_EMIT systemChanged();
    Q_EMIT selectingChanged();
    updateFullScreen();
}

bool DesktopController::selecting() const
{
    return m_system && m_system->desktopSelection().has_value();
}

QRectF DesktopController::selectionRect(QPointF start, QPointF current)
{
    QRectF rect(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
                std::abs(current.x() - start.x()), std::abs(current.y() - start.y()));
    if (rect.top() < DesktopSpace::menuBarHeight) {
        rect.setHeight(std::max(rect.bottom() - DesktopSpace::menuBarHeight, 0.0));
        rect.moveTop(DesktopSpace::menuBarHeight);
    }
    return rect;
}

void DesktopController::click()
{
    if (!m_system)
        return;
    m_system->dismissOverlays();
    m_system->setDesktopActive(true);
}

void DesktopController::dragTo(QPointF start, QPointF current)
{
    if (!m_system)
        return;
    if (!m_system->desktopSelection())
        m_system->dismissOverlays();
    const QRectF rect = selectionRect(start, current);
    m_system->setDesktopSelection(rect);
    if (rect != m_marquee) {
        m_marquee = rect;
        Q_EMIT marqueeChanged();
    }
}

void DesktopController::endDrag()
{
    if (m_system)
        m_system->setDesktopSelection(std::nullopt);
}

void DesktopController::updateFullScreen()
{
    bool full = false;
    if (m_system) {
        const QList<WindowKey> &order = m_system->zOrder();
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            const std::optional<WindowState> state = m_system->windowState(*it);
            if (state && !state->isMinimized) {
                full = state->isFullScreen;
                break;
            }
        }
    }
    if (full == m_inFullScreen)
        return;
    m_inFullScreen = full;
    Q_EMIT inFullScreenChanged();
}
