#include "Model/SystemState/SystemState.h"

void SystemState::setPrewarmingSystemUI(bool value)
{
    assign(m_prewarmingSystemUI, value, &SystemState::prewarmingSystemUIChanged);
}

void SystemState::finishBoot()
{
    // A boot sequence that ends after a restart or shut down must not bring the desktop back.
    if (m_phase != Phase::booting)
        return;
    m_phase = Phase::desktop;
    Q_EMIT phaseChanged();
}

void SystemState::goOff()
{
    // Every app's quit handler runs first (the Text Editor's saves its documents), so no power-off
    // path loses an edit.
    closeEverything();
    assign(m_phase, Phase::off, &SystemState::phaseChanged);
}

void SystemState::restart()
{
    goOff();
    m_clock.after(1200, this, [this] {
        if (m_relaunch)
            m_relaunch();
    });
}

void SystemState::shutDown()
{
    goOff();
}

void SystemState::restartForUpdate()
{
    goOff();
    m_clock.after(800, this, [this] {
        if (m_terminate)
            m_terminate();
    });
}
