#include "Model/SystemState/SystemState.h"

// At most one overlay is open; opening one closes the other two in the same change.

void SystemState::setControlCenterOpen(bool value)
{
    assign(m_controlCenterOpen, value, &SystemState::controlCenterOpenChanged);
}

void SystemState::setSpotlightOpen(bool value)
{
    assign(m_spotlightOpen, value, &SystemState::spotlightOpenChanged);
}

void SystemState::setWidgetsOpen(bool value)
{
    assign(m_widgetsOpen, value, &SystemState::widgetsOpenChanged);
}

void SystemState::toggleSpotlight()
{
    setControlCenterOpen(false);
    setWidgetsOpen(false);
    setSpotlightOpen(!m_spotlightOpen);
}

void SystemState::toggleControlCenter()
{
    setSpotlightOpen(false);
    setWidgetsOpen(false);
    setControlCenterOpen(!m_controlCenterOpen);
}

void SystemState::toggleWidgets()
{
    setSpotlightOpen(false);
    setControlCenterOpen(false);
    setWidgetsOpen(!m_widgetsOpen);
}

void SystemState::dismissOverlays()
{
    setControlCenterOpen(false);
    setSpotlightOpen(false);
    setWidgetsOpen(false);
}

void SystemState::dismissBanner(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    if (m_banners.removeIf([&](const Banner &banner) { return banner.id == uuid; }) > 0)
        Q_EMIT bannersChanged();
}
