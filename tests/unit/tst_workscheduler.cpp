/*
 * Checks how the scheduler rations work: frame budgets from window state and scene phase, the
 * judgement of lag, the watch on host pressure, and the spacing of preview jobs. Tests that depend
 * on time move a manual clock, so their times are exact and nothing really waits. The last two
 * load QML and follow a budget to the ticker that obeys it, one of them counting the frames a real
 * window draws.
 */
#include "Core/WorkScheduler/HostPressure.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "HostPressureFake.h"
#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>

using Phase = WorkScheduler::ScenePhase;

class WorkSchedulerTest : public QObject
{
    Q_OBJECT

    SystemClock m_clock;
    // Shared only by tests that neither change the pressure nor move time; the others make their
    // own fake and clock, so no state leaks between tests.
    HostPressureFake m_pressure;

private Q_SLOTS:
    void budgets_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<int>("fps");
        QTest::newRow("focused, active") << Phase::active << true << false << 120;
        // Minimised wins over focus and phase: nothing can be seen, so the budget is zero rather
        // than merely lower.
        QTest::newRow("focused but minimised") << Phase::active << true << true << 0;
        QTest::newRow("unfocused, active") << Phase::active << false << false << 60;
        QTest::newRow("focused, inactive") << Phase::inactive << true << false << 60;
        // Losing focus and going inactive do not add up; either one or both give 60.
        QTest::newRow("unfocused, inactive") << Phase::inactive << false << false << 60;
        QTest::newRow("minimised, inactive") << Phase::inactive << false << true << 0;
        // A background scene draws nothing, even in a focused window that is not minimised.
        QTest::newRow("focused, background") << Phase::background << true << false << 0;
    }
    void budgets()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, focused);
        QFETCH(bool, minimized);
        QFETCH(int, fps);
        WorkScheduler scheduler(m_pressure, m_clock);
        scheduler.setScenePhase(phase);
        QCOMPARE(scheduler.budget(focused, minimized).fps, std::optional<int>(fps));
    }

    void animationSchedules_data()
    {
        QTest::addColumn<std::optional<int>>("fps");
        QTest::addColumn<std::optional<int>>("maximum");
        QTest::addColumn<bool>("pausedByCaller");
        QTest::addColumn<std::optional<double>>("intervalMs");
        QTest::addColumn<bool>("paused");
        const std::optional<int> none;
        QTest::newRow("no limits") << none << none << false << std::optional<double>() << false;
        // The smaller limit decides: of 120 and 30 it is 30, which is one frame in about 33.3 ms.
        QTest::newRow("caller's cap is smaller") << std::optional(120) << std::optional(30) << false
                                                 << std::optional(1000.0 / 30) << false;
        QTest::newRow("budget alone") << std::optional(60) << none << false << std::optional(1000.0 / 60) << false;
        QTest::newRow("cap alone") << none << std::optional(24) << false << std::optional(1000.0 / 24) << false;
        // The interval is worked out as for one frame a second, which avoids dividing by zero, and
        // the pause does the stopping.
        QTest::newRow("zero budget pauses") << std::optional(0) << none << false << std::optional(1000.0) << true;
        // A cap of zero from the caller slows the animation to one frame a second but does not
        // pause it; only a budget of zero does.
        QTest::newRow("zero cap is one a second") << none << std::optional(0) << false << std::optional(1000.0) << false;
        // A pause by the caller leaves the interval as it would be, here 1000 / 60 ms.
        QTest::newRow("caller pauses") << std::optional(60) << none << true << std::optional(1000.0 / 60) << true;
    }
    void animationSchedules()
    {
        QFETCH(std::optional<int>, fps);
        QFETCH(std::optional<int>, maximum);
        QFETCH(bool, pausedByCaller);
        QFETCH(std::optional<double>, intervalMs);
        QFETCH(bool, paused);
        const AnimationSchedule schedule = RenderBudget{fps}.animation(maximum, pausedByCaller);
        QCOMPARE(schedule.minimumIntervalMs, intervalMs);
        QCOMPARE(schedule.paused, paused);
    }

    void lagNeedsConsecutiveLateTicks_data()
    {
        QTest::addColumn<QString>("ticks"); // L late, o on time
        QTest::addColumn<QString>("lag");   // after each tick: 1 lag, 0 none
        QTest::newRow("one late tick is forgiven") << "Lo" << "00";
        QTest::newRow("two late ticks in a row") << "LL" << "01";
        QTest::newRow("sixth on-time tick clears") << "LLoooooo" << "01111110";
        // The five on-time ticks before the third late one are lost. Six new ones are needed, so
        // the lag lasts until the last of the fourteen ticks.
        QTest::newRow("late tick restarts the count") << "LLoooooLoooooo" << "01111111111110";
        // One on-time tick breaks the run of late ones, so two late ticks apart are never lag.
        QTest::newRow("late, on time, late") << "LoL" << "000";
    }
    void lagNeedsConsecutiveLateTicks()
    {
        QFETCH(QString, ticks);
        QFETCH(QString, lag);
        LagDetector detector;
        QString seen;
        // A tick of exactly the threshold already counts as late, and 34.9 ms counts as on time.
        // The detector keeps its counts from tick to tick, so the order of the letters matters.
        for (QChar tick : ticks)
            seen += detector.tick(tick == 'L' ? LagDetector::kLateThresholdMs : 34.9) ? '1' : '0';
        QCOMPARE(seen, lag);
    }

    void monitorRunsOnlyWhileVisible()
    {
        ManualClock clock;
        HostPressureFake pressure;
        WorkScheduler scheduler(pressure, clock);
        QSignalSpy stressed(&scheduler, &WorkScheduler::stressedChanged);

        pressure.lowPower = true;
        scheduler.monitor(Phase::active);
        QVERIFY(scheduler.stressed()); // at the start of the run, before any tick
        QVERIFY(scheduler.isMonitoring());

        // The pressure is read again on a tick, so the change shows only after the clock has
        // moved.
        pressure.lowPower = false;
        clock.advance(500);
        QVERIFY(!scheduler.stressed());
        QVERIFY(scheduler.isMonitoring());

        // The new pressure is set before the scene goes to the background, so a scheduler that
        // still looked would report stress in the five seconds below.
        pressure.thermal = true;
        scheduler.monitor(Phase::background);
        QVERIFY(scheduler.hidden() && scheduler.inactive());
        QVERIFY(!scheduler.isMonitoring());
        clock.advance(5000);
        QVERIFY(!scheduler.stressed()); // kept from before the background
        // One signal for stress beginning and one for it ending; going to the background adds
        // none.
        QCOMPARE(stressed.count(), 2);

        // An inactive scene can still be seen, so monitoring starts again and reads the waiting
        // thermal pressure at once, without a tick.
        scheduler.monitor(Phase::inactive);
        QVERIFY(scheduler.inactive() && !scheduler.hidden());
        QVERIFY(scheduler.stressed());
        QVERIFY(scheduler.isMonitoring());
    }

    void previewsArePaced_data()
    {
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QList<qint64>>("times");
        // The gap between jobs is 60 ms when idle and 300 ms while a window is dragged, which
        // leaves the drag more time.
        QTest::newRow("idle") << false << QList<qint64>{0, 60, 120};
        QTest::newRow("window dragged") << true << QList<qint64>{0, 300, 600};
    }
    void previewsArePaced()
    {
        QFETCH(bool, dragging);
        QFETCH(QList<qint64>, times);
        ManualClock clock;
        HostPressureFake pressure;
        WorkScheduler scheduler(pressure, clock);
        scheduler.setScenePhase(Phase::active);
        if (dragging)
            scheduler.setInteraction(true, QStringLiteral("app:files"));
        QList<qint64> ran;
        for (int i = 0; i < 3; ++i)
            scheduler.schedulePreview([&] { ran << clock.uptimeMs(); });
        // The first job runs inside its own call, before the clock has moved; the other two wait.
        QCOMPARE(ran.size(), 1);
        clock.advance(1000);
        // Each job notes the time at which it ran, so this shows the spacing although the clock
        // was moved in one step.
        QCOMPARE(ran, times);
    }

    // After the last job the scheduler still waits out one gap. A job that arrives in that gap
    // must neither run at once nor wait for a full gap of its own.
    void previewDuringTheFinalWaitRunsAtItsEnd()
    {
        ManualClock clock;
        HostPressureFake pressure;
        WorkScheduler scheduler(pressure, clock);
        scheduler.setScenePhase(Phase::active);
        QList<qint64> ran;
        scheduler.schedulePreview([&] { ran << clock.uptimeMs(); });
        clock.advance(30);
        scheduler.schedulePreview([&] { ran << clock.uptimeMs(); });
        QCOMPARE(ran, QList<qint64>{0});
        // The second job was asked for at 30 ms and runs at 60, the end of the gap that the first
        // one opened.
        clock.advance(30);
        QCOMPARE(ran, (QList<qint64>{0, 60}));
        // Once the drain has ended, the next job runs at once again.
        clock.advance(60);
        scheduler.schedulePreview([&] { ran << clock.uptimeMs(); });
        QCOMPARE(ran, (QList<qint64>{0, 60, 120}));
    }

    void interactionsNotifyEveryChange()
    {
        WorkScheduler scheduler(m_pressure, m_clock);
        QSignalSpy spy(&scheduler, &WorkScheduler::interactionsChanged);
        scheduler.setInteraction(true, QStringLiteral("app:music"));
        scheduler.setInteraction(true, QStringLiteral("app:files"));
        // The list is sorted by name, not by order of arrival: music was added first.
        QCOMPARE(scheduler.interactionList(), (QStringList{"app:files", "app:music"}));
        scheduler.setInteraction(false, QStringLiteral("app:music"));
        // Removing an interaction that is already gone still sends the signal, which makes four
        // signals for four calls.
        scheduler.setInteraction(false, QStringLiteral("app:music"));
        QCOMPARE(scheduler.interactionList(), QStringList{"app:files"});
        QCOMPARE(spy.count(), 4);
    }

    void tickerStopsInMinimisedAndHiddenWindows()
    {
        TestServices services;
        QQmlComponent component(&services.engine());
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Item {
                property alias minimized: windowBudget.minimized
                property alias ticker: ticker
                WindowBudget { id: windowBudget; focused: true }
                FrameTicker { id: ticker; budget: windowBudget.budget; maximum: 30 }
            }
        )", QUrl());
        // The root is declared after the services and so is destroyed before them, while its
        // engine still exists.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *ticker = root->property("ticker").value<QObject *>();
        // The budget in the QML follows this scheduler, so setting the phase here reaches the
        // ticker through its bindings.
        WorkScheduler &shared = services.root().scheduler();

        shared.setScenePhase(Phase::active);
        QVERIFY(ticker->property("running").toBool());
        // The budget of a focused, active window is 120, so the ticker's own maximum of 30
        // decides.
        QCOMPARE(ticker->property("schedule").value<AnimationSchedule>().minimumIntervalMs, 1000.0 / 30);

        root->setProperty("minimized", true);
        QVERIFY(!ticker->property("running").toBool());
        // The window is restored first, so that only the background phase can be what stops the
        // ticker next.
        root->setProperty("minimized", false);
        shared.setScenePhase(Phase::background);
        QVERIFY(!ticker->property("running").toBool());
        shared.setScenePhase(Phase::inactive);
        QVERIFY(ticker->property("running").toBool());
    }

    // A ticker held to 10 frames a second must not make its window draw at the display's rate.
    void aSlowTickerDrawsOnlyTheFramesItMoves()
    {
        TestServices services;
        QQmlComponent component(&services.engine());
        // Each tick moves the rectangle, so each tick needs a new frame. Any frames beyond that
        // come from the ticker itself keeping the window busy.
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Window {
                width: 100; height: 100; visible: true
                property int ticks: 0
                Rectangle { width: 10; height: 10; x: ticks % 50 }
                FrameTicker { maximum: 10; onTick: ticks++ }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        // The cast gives null both when creation failed and when the root is no window, so one
        // check covers both.
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        // Counting starts once the window is on screen, because the first frames are drawn to show
        // it and not for a tick.
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        int frames = 0;
        // The signal can come from the render thread. With this object as context the count is
        // raised on the test's thread, so it needs no lock.
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        const int start = root->property("ticks").toInt();
        QTRY_VERIFY(root->property("ticks").toInt() >= start + 10);
        const int ticks = root->property("ticks").toInt() - start;
        // Two extra frames are allowed for drawing that straddles the start or end of the count.
        // Ten ticks may cost twelve frames, while a 60 Hz display drawing throughout would reach
        // about sixty.
        QVERIFY2(frames <= ticks + 2, qPrintable(QStringLiteral("%1 frames for %2 ticks").arg(frames).arg(ticks)));
    }
};

ORVO_TEST_MAIN(WorkSchedulerTest)
#include "tst_workscheduler.moc"
