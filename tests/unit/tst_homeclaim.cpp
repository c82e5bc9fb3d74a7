#include "App/SingleCopy.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/HomeClaim.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

class HomeClaimTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One copy holds a home however it is written; the others ask it forward once it answers,
    // and the home is free again once it lets go. Another home is another claim.
    void oneCopyHoldsAHome()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("OrvoOS");
        std::unique_ptr<HomeClaim> first = HomeClaim::take(home);
        QVERIFY(first);
        QVERIFY(!HomeClaim::take(home));
        QVERIFY(!HomeClaim::take(dir.path() + "/./OrvoOS/"));
        QVERIFY(HomeClaim::take(dir.filePath("Other")));
        QVERIFY(!HomeClaim::askToComeForward(home, 200));

        QSignalSpy forward(first.get(), &HomeClaim::forwardRequested);
        QVERIFY(first->listen());
        // The asking copy waits for an answer this thread gives.
        QFuture<bool> asked = QtConcurrent::run([home] { return HomeClaim::askToComeForward(home, 30000); });
        QTRY_VERIFY_WITH_TIMEOUT(asked.isFinished(), 30000);
        QVERIFY(asked.result());
        QCOMPARE(forward.count(), 1);

        first.reset();
        QVERIFY(HomeClaim::take(home));
    }

    // A later start hands over to a running copy; once that copy's quit has begun, it takes no
    // request, and the later start waits for its end and then holds the home itself.
    void aLaterStartWaitsForACopyThatIsQuitting()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("OrvoOS");
        std::unique_ptr<HomeClaim> first = HomeClaim::take(home);
        QVERIFY(first);
        ManualClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        AppLifecycle lifecycle(clock, defaults);
        lifecycle.setExit([] {});
        QWindow window;
        SingleCopy::answerLaterStarts(*first, lifecycle, &window);
        QSignalSpy forward(first.get(), &HomeClaim::forwardRequested);
        QSignalSpy turnedAway(first.get(), &HomeClaim::turnedAway);

        QFuture<HomeClaim::Turn> whileRunning = QtConcurrent::run([home] { return HomeClaim::waitForTurn(home, 60000); });
        QTRY_VERIFY_WITH_TIMEOUT(whileRunning.isFinished(), 60000);
        const HomeClaim::Turn handedOver = whileRunning.takeResult();
        QVERIFY(handedOver.handedOver);
        QVERIFY(!handedOver.claim);
        QCOMPARE(forward.count(), 1);

        lifecycle.requestQuit();
        QFuture<HomeClaim::Turn> whileQuitting = QtConcurrent::run([home] { return HomeClaim::waitForTurn(home, 60000); });
        QTRY_VERIFY_WITH_TIMEOUT(turnedAway.count() >= 1, 60000);
        QVERIFY(!whileQuitting.isFinished());
        QCOMPARE(forward.count(), 1);

        first.reset();
        QTRY_VERIFY_WITH_TIMEOUT(whileQuitting.isFinished(), 60000);
        const HomeClaim::Turn afterTheEnd = whileQuitting.takeResult();
        QVERIFY(afterTheEnd.claim);
        QVERIFY(!afterTheEnd.handedOver);
    }

    // A copy of the program started while another runs on the same home brings that one forward
    // and ends, leaving it running.
    void aSecondCopyOfTheProgramLeavesTheFirstRunning()
    {
        const QString program = QFileInfo(QCoreApplication::applicationDirPath() + "/OrvoOS").canonicalFilePath();
        QVERIFY2(!program.isEmpty(), "the OrvoOS program is built beside the tests");
        QProcess first;
        first.setStandardOutputFile(QProcess::nullDevice());
        first.setStandardErrorFile(QProcess::nullDevice());
        first.start(program, {});
        QVERIFY(first.waitForStarted(30000));
        const auto stop = qScopeGuard([&first] {
            first.terminate();
            if (!first.waitForFinished(60000))
                first.kill();
        });
        // Up and answering: a loaded machine may take a while to start the whole system.
        const QString home = AppPaths::supportDir();
        QFuture<bool> up = QtConcurrent::run([home] { return HomeClaim::askToComeForward(home, 120000); });
        QTRY_VERIFY_WITH_TIMEOUT(up.isFinished(), 125000);
        QVERIFY(up.result());

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(program, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
    }
};

ORVO_TEST_MAIN(HomeClaimTest)
#include "tst_homeclaim.moc"
