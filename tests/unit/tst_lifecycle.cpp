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
        QTemporaryDir dir;
        UserDefaults defaults;
        AppLifecycle lifecycle;
        QStringList events;
        explicit Quit(Clock &clock)
            : defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
            , lifecycle(clock, defaults)
        {
            lifecycle.setExit([this] { events << "exit"; });
            QObject::connect(&lifecycle, &AppLifecycle::willTerminate, &lifecycle,
                             [this] { events << "willTerminate"; });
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
        quit.lifecycle.requestQuit();
        clock.advance(0);
        quit.lifecycle.requestQuit();
        clock.advance(AppLifecycle::engineShutdownLimitMs * 2);
        QCOMPARE(quit.events, (QStringList{"willTerminate", "exit"}));
    }

    void waitsForTheEngineButNotForever_data()
    {
        QTest::addColumn<qint64>("engineDoneAfterMs");
        QTest::addColumn<qint64>("expectedEndMs");
        QTest::newRow("engine finishes at once") << qint64(0) << qint64(0);
        QTest::newRow("engine finishes after a while") << qint64(1500) << qint64(1500);
        QTest::newRow("engine hangs") << qint64(-1) << AppLifecycle::engineShutdownLimitMs;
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

    void terminateSignalRequestsQuit()
    {
        SystemClock clock;
        Quit quit(clock);
        quit.lifecycle.installSignalHandlers();
        ::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(quit.events, (QStringList{"willTerminate", "exit"}), 5000);
    }

    void launchWritesTheScrollBarPreference()
    {
        SystemClock clock;
        Quit quit(clock);
        quit.defaults.set("AppleShowScrollBars", "Always");
        quit.lifecycle.didFinishLaunching();
        QCOMPARE(quit.defaults.stringValue("AppleShowScrollBars"), QString("WhenScrolling"));
    }
};

ORVO_TEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
