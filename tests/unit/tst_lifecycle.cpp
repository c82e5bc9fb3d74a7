/*
 * Drives AppLifecycle through its quit on a manual clock and checks both the order and the moment
 * of each step. A quit first waits for pending work, then for the engine, and then sends
 * willTerminate and calls the exit hook; each of the two waits has a limit of its own. The other
 * tests cover quits started by signals, the list of unfinished work that passes through
 * UserDefaults to the next start, and a default written at launch. Exit is replaced by a hook that
 * only records, so the test process lives on.
 */
#include "Platform/AppLifecycle.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

class LifecycleTest : public QObject
{
    Q_OBJECT

private:
    // Records the order in which the end of the process happens.
    struct Quit {
        // The order of these members matters: defaults needs the folder's path and lifecycle needs
        // defaults, and members are built in the order they are declared. They are destroyed in
        // reverse, so the folder outlives the defaults stored in it.
        QTemporaryDir dir;
        UserDefaults defaults;
        AppLifecycle lifecycle;
        QStringList events;
        explicit Quit(Clock &clock)
            : defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
            , lifecycle(clock, defaults)
        {
            // Records the exit instead of ending the process, which lets a test look for events
            // that come after it.
            lifecycle.setExit([this] { events << "exit"; });
            QObject::connect(&lifecycle, &AppLifecycle::willTerminate, &lifecycle,
                             [this] { events << "willTerminate"; });
            QObject::connect(&lifecycle, &AppLifecycle::terminateSignalled, &lifecycle,
                             [this] { events << "terminateSignalled"; });
        }
    };

private Q_SLOTS:
    void quitsOnceWithoutAnEngine()
    {
        ManualClock clock;
        Quit quit(clock);
        quit.lifecycle.requestQuit();
        QVERIFY(quit.lifecycle.isQuitting());
        // The request is answered on the next turn, not inside the caller.
        QVERIFY(quit.events.isEmpty());
        // This second request comes while the first is still waiting for its turn, and the third
        // below comes after that turn has run. Neither may add an event.
        quit.lifecycle.requestQuit();
        // Advancing by zero runs what is already due without letting any time pass.
        clock.advance(0);
        quit.lifecycle.requestQuit();
        // Twice the limit gives any timer left over from the quit the time to fire and show up as
        // an extra event.
        clock.advance(AppLifecycle::engineShutdownLimitMs * 2);
        QCOMPARE(quit.events, (QStringList{"willTerminate", "exit"}));
    }

    void waitsForTheEngineButNotForever_data()
    {
        QTest::addColumn<qint64>("engineDoneAfterMs");
        QTest::addColumn<qint64>("expectedEndMs");
        QTest::newRow("engine finishes at once") << qint64(0) << qint64(0);
        QTest::newRow("engine finishes after a while") << qint64(1500) << qint64(1500);
        // A negative time stands for an engine that does not call back at all, so the limit alone
        // ends the quit.
        QTest::newRow("engine hangs") << qint64(-1) << AppLifecycle::engineShutdownLimitMs;
        // The answer comes 500 ms after the limit, when the quit is already over, and must not end
        // it again.
        QTest::newRow("engine answers after the limit")
            << AppLifecycle::engineShutdownLimitMs + 500 << AppLifecycle::engineShutdownLimitMs;
    }

    void waitsForTheEngineButNotForever()
    {
        QFETCH(qint64, engineDoneAfterMs);
        QFETCH(qint64, expectedEndMs);
        ManualClock clock;
        Quit quit(clock);
        int shutdowns = 0;
        QObject engine;
        // The engine answers in one of three ways: inside the call itself for 0, later through the
        // manual clock for a positive time, and not at all for a negative one.
        quit.lifecycle.setEngineShutdown([&](AppLifecycle::Completion done) {
            ++shutdowns;
            if (engineDoneAfterMs == 0)
                done();
            else if (engineDoneAfterMs > 0)
                clock.after(engineDoneAfterMs, &engine, done);
        });
        quit.lifecycle.requestQuit();
        clock.advance(0);
        QCOMPARE(shutdowns, 1);
        // Pins the end to the exact millisecond. With 1500 the clock stops at 1499, where nothing
        // may have happened yet, and the single step below reaches 1500.
        if (expectedEndMs > 0) {
            clock.advance(expectedEndMs - 1);
            QVERIFY2(quit.events.isEmpty(), "quit ended before the engine or the limit");
        }
        clock.advance(1);
        QCOMPARE(quit.events, (QStringList{"willTerminate", "exit"}));
        // Whatever arrives later ends nothing a second time.
        clock.advance(AppLifecycle::engineShutdownLimitMs * 2);
        QCOMPARE(quit.events, (QStringList{"willTerminate", "exit"}));
        QCOMPARE(shutdowns, 1);
    }

    // Changes to files still under way hold the quit, showing what is left, but not forever; the
    // engine is shut down after them.
    void waitsForPendingWorkButNotForever_data()
    {
        QTest::addColumn<qint64>("workDoneAfterMs");
        QTest::addColumn<qint64>("expectedEndMs");
        QTest::newRow("nothing pending") << qint64(0) << qint64(0);
        // The lifecycle asks for the count at intervals and is not told of changes, so work that
        // is done at 1250 ms ends the quit at 1300 ms.
        QTest::newRow("done after a while") << qint64(1250) << qint64(1300);
        QTest::newRow("never done") << qint64(-1) << AppLifecycle::pendingWorkLimitMs;
    }

    void waitsForPendingWorkButNotForever()
    {
        QFETCH(qint64, workDoneAfterMs);
        QFETCH(qint64, expectedEndMs);
        ManualClock clock;
        Quit quit(clock);
        // Three changes are pending at the start, except in the row with nothing to wait for. In
        // the row that never finishes the count stays at 3 throughout.
        int left = workDoneAfterMs == 0 ? 0 : 3;
        QObject work;
        if (workDoneAfterMs > 0)
            clock.after(workDoneAfterMs, &work, [&] { left = 0; });
        quit.lifecycle.setPendingWork([&] { return left; });
        bool engineAfterWork = true;
        quit.lifecycle.setEngineShutdown([&](AppLifecycle::Completion done) {
            // Work may be left when the engine is shut down only in the row that runs into the
            // limit; in the others the count must have reached 0 first. The flag keeps an earlier
            // failure, since a check macro inside this lambda would only leave the lambda.
            engineAfterWork = engineAfterWork && (left == 0 || expectedEndMs == AppLifecycle::pendingWorkLimitMs);
            done();
        });
        QSignalSpy shown(&quit.lifecycle, &AppLifecycle::pendingWorkChanged);

        quit.lifecycle.requestQuit();
        clock.advance(0);
        if (expectedEndMs > 0) {
            QCOMPARE(quit.lifecycle.pendingWork(), 3);
            clock.advance(expectedEndMs - 1);
            QVERIFY2(quit.events.isEmpty(), "quit ended before the work or the limit");
        }
        clock.advance(1);
        QCOMPARE(quit.events, (QStringList{"willTerminate", "exit"}));
        // The count shown goes back to 0 even in the limit row, where the provider still answers
        // 3.
        QCOMPARE(quit.lifecycle.pendingWork(), 0);
        // A quit that waits changes the shown count twice, from 0 to 3 when the wait begins and
        // from 3 to 0 when it ends. Checks that find the same count in between send nothing, and a
        // quit with no work sends nothing at all.
        QCOMPARE(shown.count(), expectedEndMs > 0 ? 2 : 0);
        QVERIFY(engineAfterWork);
    }

    // A quit waiting for work names what it waits for, and the user may stop waiting; what it went
    // on without, stopped or at its limit, is told once at the next start, work it can't name
    // counted. Work that finished leaves nothing to tell.
    void whatAQuitWentOnWithoutIsToldNextTime_data()
    {
        QTest::addColumn<QString>("end"); // "stop", "limit" or "finish"
        QTest::addColumn<QStringList>("told");
        // Two changes are left but only one has a name, so the second line counts the remainder: 2
        // - 1 = 1.
        const QStringList unfinished{"The tags of “letter.txt”", "1 other change to files"};
        QTest::newRow("stopped by the user") << "stop" << unfinished;
        QTest::newRow("at the limit") << "limit" << unfinished;
        QTest::newRow("finished") << "finish" << QStringList{};
    }

    void whatAQuitWentOnWithoutIsToldNextTime()
    {
        QFETCH(QString, end);
        QFETCH(QStringList, told);
        ManualClock clock;
        QTemporaryDir dir;
        const QString defaultsPath = dir.filePath(QStringLiteral("defaults.json"));
        {
            // This scope ends the first run. Its lifecycle and defaults are gone before the second
            // pair opens the same path, so the list has to get there through the file.
            UserDefaults defaults(defaultsPath, clock);
            AppLifecycle lifecycle(clock, defaults);
            QStringList events;
            lifecycle.setExit([&events] { events << "exit"; });
            int left = 2;
            lifecycle.setPendingWork([&left] { return left; });
            lifecycle.setPendingWorkNames([&left] { return left > 0 ? QStringList{"The tags of “letter.txt”"} : QStringList(); });
            // Nothing to stop before the quit waits.
            lifecycle.stopWaiting();
            QVERIFY(events.isEmpty());
            lifecycle.requestQuit();
            clock.advance(0);
            QCOMPARE(lifecycle.pendingWork(), 2);
            QCOMPARE(lifecycle.pendingWorkNames(), QStringList{"The tags of “letter.txt”"});
            // Three checks that find the work unchanged must leave the quit waiting.
            clock.advance(AppLifecycle::pendingWorkCheckMs * 3);
            QVERIFY(events.isEmpty());
            if (end == "stop")
                lifecycle.stopWaiting();
            else if (end == "limit")
                clock.advance(AppLifecycle::pendingWorkLimitMs);
            else
                left = 0;
            // In the finished case the lifecycle learns that the count fell to 0 only at its next
            // check, so one more interval has to pass.
            clock.advance(AppLifecycle::pendingWorkCheckMs);
            QCOMPARE(events, QStringList{"exit"});
            QCOMPARE(lifecycle.pendingWork(), 0);
            QVERIFY(lifecycle.pendingWorkNames().isEmpty());
            // The check a stop made needless never comes back.
            clock.advance(AppLifecycle::pendingWorkLimitMs);
            QCOMPARE(events, QStringList{"exit"});
        }
        UserDefaults defaults(defaultsPath, clock);
        AppLifecycle next(clock, defaults);
        // Taking the list also clears it, which is why the second call finds nothing.
        QCOMPARE(next.takeUnfinishedAtLastQuit(), told);
        QVERIFY(next.takeUnfinishedAtLastQuit().isEmpty());
    }

    void terminatingSignalsQuitWithTheFinalSave_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void terminatingSignalsQuitWithTheFinalSave()
    {
        QFETCH(int, signal);
        ManualClock clock;
        Quit quit(clock);
        // Without handlers, the default action of each of these three signals would end the test
        // process.
        quit.lifecycle.installSignalHandlers();
        // A change still waiting for its coalesced write when the signal comes.
        const QString key = QStringLiteral("unsaved-%1").arg(signal);
        quit.defaults.set(key, true);
        // The write must still be outstanding here, or finding the value on disk at the end would
        // say nothing about the final save.
        QVERIFY(quit.defaults.hasPendingChanges());
        ::raise(signal);
        // The signal is handed over through the real event loop, not by the manual clock, so this
        // has to wait in real time.
        QTRY_VERIFY(quit.lifecycle.isQuitting());
        // Told at once, before the quit waits for anything.
        QCOMPARE(quit.events, QStringList{"terminateSignalled"});
        clock.advance(0);
        QCOMPARE(quit.events, (QStringList{"terminateSignalled", "willTerminate", "exit"}));
        // A second UserDefaults on the same path knows only what the file holds, so finding the
        // value there shows that the quit wrote it out.
        QCOMPARE(UserDefaults(quit.defaults.filePath(), clock).boolValue(key), std::optional<bool>(true));
    }

    void launchWritesTheScrollBarPreference()
    {
        SystemClock clock;
        Quit quit(clock);
        quit.defaults.set("AppleShowScrollBars", "Always");
        quit.lifecycle.didFinishLaunching();
        // Launching replaces even a value that was already stored.
        QCOMPARE(quit.defaults.stringValue("AppleShowScrollBars"), QString("WhenScrolling"));
    }
};

ORVO_TEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
