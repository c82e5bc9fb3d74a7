/*
 * Keeps the shared overlay panel frame in step with one panel's system, enabled flag and frame.
 * The setters lead to report or withdraw, and the last frame written is remembered to recognise it
 * later.
 */
#include "Views/Widgets/OverlayPanelFrame.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/SystemState/SystemState.h"

OverlayPanelFrame::OverlayPanelFrame(QObject *parent)
    : QObject(parent)
{
}

OverlayPanelFrame::~OverlayPanelFrame()
{
    withdraw();
}

void OverlayPanelFrame::setSystem(SystemState *system)
{
    if (system == m_system)
        return;
    // Must come before the new system is stored, since withdraw clears the frame through m_system.
    withdraw();
    m_system = system;
    Q_EMIT systemChanged();
    report();
}

void OverlayPanelFrame::setEnabled(bool enabled)
{
    if (!assignChanged(m_enabled, enabled))
        return;
    Q_EMIT enabledChanged();
    if (enabled)
        report();
    else
        withdraw();
}

void OverlayPanelFrame::setFrame(const QRectF &frame)
{
    if (!assignChanged(m_frame, frame))
        return;
    Q_EMIT frameChanged();
    report();
}

void OverlayPanelFrame::report()
{
    if (!m_system || !m_enabled || m_frame.isEmpty())
        return;
    m_reported = m_frame;
    m_system->overlays().setOverlayPanelFrame(m_frame);
}

void OverlayPanelFrame::withdraw()
{
    if (!m_system || m_reported.isNull())
        return;
    if (m_system->overlays().overlayPanelFrame() == m_reported)
        m_system->overlays().setOverlayPanelFrame(std::nullopt);
    // Back to null, so a second withdraw does nothing until a new report.
    m_reported = QRectF();
}

#include "moc_OverlayPanelFrame.cpp"
