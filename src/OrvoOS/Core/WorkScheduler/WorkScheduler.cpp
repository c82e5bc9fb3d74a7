/*
 * Turns window visibility, application state, timer lateness and host pressure into the stressed,
 * inactive and hidden flags, and derives frame budgets and preview pacing from these and the open
 * interactions. A followed window's phase passes through monitor() to setScenePhase(), which has
 * to run before monitor() reads m_hidden to decide whether to tick at all. Each tick books the
 * next one, so a single timer chain runs until the phase changes. WindowBudget listens to the
 * hidden and inactive signals and asks the scheduler again for its budget.
 */
#include "Core/WorkScheduler/WorkScheduler.h"

#include "Core/Properties/AssignChanged.h"
#include "Core/Qml/EngineServices.h"
#include "Core/WorkScheduler/HostPressure.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
constexpr qint64 kTickMs = 500;
constexpr qint64 kPreviewGapMs = 60;
constexpr qint64 kBusyPreviewGapMs = 300;
} // namespace

WorkScheduler::WorkScheduler(const HostPressure &pressure, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_pressure(pressure)
    , m_clock(clock)
{
}

QStringList WorkScheduler::interactionList() const
{
    // A QSet has no fixed order, so the keys are sorted to give QML the same list for the same
    // set.
    QStringList keys(m_interactions.begin(), m_interactions.end());
    keys.sort();
    return keys;
}

RenderBudget WorkScheduler::budget(bool focused, bool minimized) const
{
    if (m_hidden || minimized)
        return {0};
    if (focused)
        return {m_inactive ? 60 : 120};
    return {60};
}

void WorkScheduler::setScenePhase(ScenePhase phase)
{
    const bool inactive = phase != ScenePhase::active;
    const bool hidden = phase == ScenePhase::background;
    if (inactive != m_inactive) {
        m_inactive = inactive;
        publishBusy();
        Q_EMIT inactiveChanged();
    }
    // Going from active to background emits inactiveChanged while m_hidden is still false, so a
    // focused window's budget steps from 120 to 60 and then to 0.
    if (hidden != m_hidden) {
        m_hidden = hidden;
        Q_EMIT hiddenChanged();
    }
}

void WorkScheduler::monitor(ScenePhase phase)
{
    // Cancelled before the background return below, or the old chain would go on measuring a
    // hidden scene.
    m_tick.cancel();
    setScenePhase(phase);
    // In the background nothing is measured and stressed keeps its last value.
    if (m_hidden)
        return;
    // A new detector forgets earlier late ticks, so stress now rests on the host alone until two
    // late ticks follow in a row.
    m_lag = LagDetector();
    setStressed(hostUnderPressure());
    scheduleTick();
}

void WorkScheduler::scheduleTick()
{
    m_lastTickMs = m_clock.uptimeMs();
    m_tick = m_clock.after(kTickMs, this, [this] { tick(); });
}

void WorkScheduler::tick()
{
    // The tick was due kTickMs after it was booked: booked at 1000 and run at 1540, it is 40 ms
    // late, which the detector counts as late.
    const double lateness = double(m_clock.uptimeMs() - (m_lastTickMs + kTickMs));
    const bool lag = m_lag.tick(lateness);
    setStressed(lag || hostUnderPressure());
    scheduleTick();
}

bool WorkScheduler::hostUnderPressure() const
{
    return m_pressure.thermalSerious() || m_pressure.lowPowerMode();
}

void WorkScheduler::setStressed(bool stressed)
{
    if (!assignChanged(m_stressed, stressed))
        return;
    // The snapshot is stored before the signal, so a slot that reads busy() sees the new state.
    publishBusy();
    Q_EMIT stressedChanged();
}

void WorkScheduler::followWindow(QWindow *window)
{
    if (m_window)
        m_window->disconnect(this);
    m_window = window;
    if (!window)
        return;
    connect(window, &QWindow::visibilityChanged, this, &WorkScheduler::updateFollowedPhase, Qt::UniqueConnection);
    // This connection outlives a change of window, since only the old window is disconnected
    // above; the unique flag stops a second one from piling up.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &WorkScheduler::updateFollowedPhase,
            Qt::UniqueConnection);
    // Forgetting the last phase makes the update below run monitor() even if the new window is in
    // the same phase as the old one.
    m_followedPhase.reset();
    updateFollowedPhase();
}

void WorkScheduler::updateFollowedPhase()
{
    if (!m_window)
        return;
    const QWindow::Visibility visibility = m_window->visibility();
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    ScenePhase phase = ScenePhase::inactive;
    // Background is tested first, so a minimised window counts as hidden even while the
    // application is active.
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized || state == Qt::ApplicationHidden
        || state == Qt::ApplicationSuspended)
        phase = ScenePhase::background;
    else if (state == Qt::ApplicationActive)
        phase = ScenePhase::active;
    if (!assignChanged(m_followedPhase, phase))
        return;
    monitor(phase);
}

void WorkScheduler::setInteraction(bool on, const QString &windowKey)
{
    if (on)
        m_interactions.insert(windowKey);
    else
        m_interactions.remove(windowKey);
    publishBusy();
    Q_EMIT interactionsChanged();
}

void WorkScheduler::publishBusy()
{
    m_busy.store(m_stressed || m_inactive || !m_interactions.isEmpty());
}

// When no drain is under way the queue is empty, so the job taken from the front is the one just
// added. The flag is set before the job runs, so a job that schedules another only queues it
// instead of running it nested.
void WorkScheduler::schedulePreview(std::function<void()> job)
{
    m_previews.push_back(std::move(job));
    if (m_drainingPreviews)
        return;
    m_drainingPreviews = true;
    auto first = std::move(m_previews.front());
    m_previews.pop_front();
    first();
    scheduleDrainStep();
}

void WorkScheduler::scheduleDrainStep()
{
    // The gap is decided afresh before every wait, so a drag that starts mid-drain slows it at once.
    const bool busy = m_busy.load();
    m_clock.after(busy ? kBusyPreviewGapMs : kPreviewGapMs, this, [this] {
        // The drain ends one gap after the last job, not with it. At the short gap, a job run at 0
        // ms makes one added at 20 ms wait until 60 ms; if nothing follows, the drain closes at
        // 120 ms.
        if (m_previews.empty()) {
            m_drainingPreviews = false;
            return;
        }
        auto job = std::move(m_previews.front());
        m_previews.pop_front();
        job();
        scheduleDrainStep();
    });
}

WindowBudget::WindowBudget(QObject *parent)
    : QObject(parent)
{
}

void WindowBudget::componentComplete()
{
    m_scheduler = engineService<WorkScheduler>(this);
    if (m_scheduler) {
        connect(m_scheduler, &WorkScheduler::hiddenChanged, this, &WindowBudget::update);
        connect(m_scheduler, &WorkScheduler::inactiveChanged, this, &WindowBudget::update);
    }
    // Values set before completion were only stored, because update() does nothing without a
    // scheduler; this call applies them.
    update();
}

void WindowBudget::setFocused(bool focused)
{
    if (!assignChanged(m_focused, focused))
        return;
    Q_EMIT focusedChanged();
    update();
}

void WindowBudget::setMinimized(bool minimized)
{
    if (!assignChanged(m_minimized, minimized))
        return;
    Q_EMIT minimizedChanged();
    update();
}

void WindowBudget::update()
{
    if (!m_scheduler)
        return;
    const RenderBudget budget = m_scheduler->budget(m_focused, m_minimized);
    if (assignChanged(m_budget, budget))
        Q_EMIT budgetChanged();
}

#include "moc_WorkScheduler.cpp"
