#pragma once

#include "Core/Clock/Clock.h"
#include "Core/WorkScheduler/LagDetector.h"
#include "Core/WorkScheduler/RenderBudget.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

class HostPressure;

// Keeps animation and background work affordable: follows the scene's phase, measures main-thread
// lag with one 0.5 s timer while the scene is visible, reads the host's thermal and power-saving
// state, records which windows are being dragged or resized, gives each window its render budget
// and paces queued preview jobs.
class WorkScheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool stressed READ stressed NOTIFY stressedChanged)
    Q_PROPERTY(bool inactive READ inactive NOTIFY inactiveChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY hiddenChanged)
    Q_PROPERTY(QStringList interactions READ interactionList NOTIFY interactionsChanged)

public:
    enum class ScenePhase { background, inactive, active };
    Q_ENUM(ScenePhase)

    // Reads pressure from the source; times its runs and paces on the clock.
    WorkScheduler(const HostPressure &pressure, Clock &clock, QObject *parent = nullptr);

    bool stressed() const { return m_stressed; }
    bool inactive() const { return m_inactive; }
    bool hidden() const { return m_hidden; }
    const QSet<QString> &interactions() const { return m_interactions; }
    QStringList interactionList() const;
    // Stressed, inactive or being interacted with: a snapshot any thread may read, published on
    // every change of the three.
    bool busy() const { return m_busy.load(std::memory_order_relaxed); }
    // Whether a lag-measuring run is under way (never in the background phase).
    bool isMonitoring() const { return m_tick.isActive(); }

    // 0 fps while hidden or minimised; the focused window 120 fps while the application is active,
    // 60 when inactive; any other window 60 fps.
    Q_INVOKABLE RenderBudget budget(bool focused, bool minimized) const;

    // Records the phase and, unless it is the background, starts a fresh lag-measuring run; any
    // earlier run ends.
    Q_INVOKABLE void monitor(WorkScheduler::ScenePhase phase);
    void setScenePhase(ScenePhase phase);
    // Derives the scene phase from the window's visibility and the application's state and runs
    // monitor() whenever it changes.
    Q_INVOKABLE void followWindow(QWindow *window);

    // windowKey is the window's key in its string form.
    Q_INVOKABLE void setInteraction(bool on, const QString &windowKey);

    // Runs the job at once when no drain is under way, else after the jobs queued before it, one
    // every 0.06 s, or every 0.3 s while the system is stressed, inactive or being interacted with.
    void schedulePreview(std::function<void()> job);

Q_SIGNALS:
    void stressedChanged();
    void inactiveChanged();
    void hiddenChanged();
    void interactionsChanged();

private:
    void setStressed(bool stressed);
    void scheduleTick();
    void tick();
    void scheduleDrainStep();
    void updateFollowedPhase();
    bool hostUnderPressure() const;
    void publishBusy();

    const HostPressure &m_pressure;
    Clock &m_clock;
    bool m_stressed = false;
    bool m_inactive = false;
    bool m_hidden = false;
    QSet<QString> m_interactions;
    std::atomic<bool> m_busy = false;

    LagDetector m_lag;
    qint64 m_lastTickMs = 0;
    Scheduled m_tick;

    std::deque<std::function<void()>> m_previews;
    bool m_drainingPreviews = false;

    QPointer<QWindow> m_window;
    std::optional<ScenePhase> m_followedPhase;
};

// The render budget of one window for QML: set whether the window is focused and minimised, read
// its budget, which follows the scene phase of its engine's scheduler.
class WindowBudget : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool minimized READ minimized WRITE setMinimized NOTIFY minimizedChanged)
    Q_PROPERTY(RenderBudget budget READ budget NOTIFY budgetChanged)

public:
    explicit WindowBudget(QObject *parent = nullptr);

    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool minimized() const { return m_minimized; }
    void setMinimized(bool minimized);
    RenderBudget budget() const { return m_budget; }

    void classBegin() override {}
    // Follows the engine's scheduler from here on.
    void componentComplete() override;

Q_SIGNALS:
    void focusedChanged();
    void minimizedChanged();
    void budgetChanged();

private:
    void update();

    QPointer<WorkScheduler> m_scheduler;
    bool m_focused = false;
    bool m_minimized = false;
    RenderBudget m_budget;
};
