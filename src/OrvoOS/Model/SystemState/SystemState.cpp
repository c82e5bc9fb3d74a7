/*
 * Builds the stores of the simulated system and moves it between its power phases. The ways of
 * powering off all pass through goOff, which can be refused by the windows; only when it succeeds
 * is a delayed relaunch or quit put on the clock.
 */
#include "Model/SystemState/SystemState.h"

#include "Core/Properties/AssignChanged.h"

// Members are built in declaration order, and the window table is handed the preferences,
// overlays, Dock and pages, so it must stay declared after them.
SystemState::SystemState(Clock &clock, UserDefaults &defaults, Localization &localization, ConfirmCenter &confirm,
                         QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_preferences(defaults, clock, localization, confirm, this)
    , m_overlays(clock, m_preferences, this)
    , m_pages(clock, this)
    , m_dock(clock, m_preferences, this)
    , m_windows(clock, m_preferences, m_overlays, m_dock, m_pages, this)
{
    connect(&m_preferences, &Preferences::restartRequested, this, &SystemState::restart);
}

void SystemState::setPowerActions(std::function<void()> relaunch, std::function<void()> terminate)
{
    m_relaunch = std::move(relaunch);
    m_terminate = std::move(terminate);
}

void SystemState::setPrewarmingSystemUI(bool value)
{
    if (assignChanged(m_prewarmingSystemUI, value))
        Q_EMIT prewarmingSystemUIChanged();
}

void SystemState::finishBoot()
{
    // A boot sequence that ends after a restart or shut down must not bring the desktop back.
    if (m_phase != Phase::booting)
        return;
    m_phase = Phase::desktop;
    Q_EMIT phaseChanged();
}

// Windows close before the phase changes, so a refusal leaves the phase untouched. When already
// off it still returns true, without a second signal.
bool SystemState::goOff()
{
    if (!m_windows.closeEverything())
        return false;
    if (m_phase != Phase::off) {
        m_phase = Phase::off;
        Q_EMIT phaseChanged();
    }
    return true;
}

void SystemState::restart()
{
    if (!goOff())
        return;
    // The action is looked up when the timer fires, so one set during the wait still counts.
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
    if (!goOff())
        return;
    m_clock.after(800, this, [this] {
        if (m_terminate)
            m_terminate();
    });
}

#include "moc_SystemState.cpp"
