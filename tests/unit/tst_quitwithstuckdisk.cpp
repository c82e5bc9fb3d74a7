// The program itself, ended by the host while work of its own waits on a disk that never answers:
// the text it kept at its last ending is read from such a disk. Neither the quit nor the end of
// the process may wait on that read for good.
#include "Platform/AppPaths.h"
#include "Platform/HomeClaim.h"

#include "TestMain.h"
#include "UnansweringFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

class QuitWithStuckDiskTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theProcessEndsWithItsCode()
    {
        const QString program = QFileInfo(QCoreApplication::applicationDirPath() + "/OrvoOS").canonicalFilePath();
        QVERIFY2(!program.isEmpty(), "the OrvoOS program is built beside the tests");
        const QString recovery = AppPaths::supportDir() + "/Text Editor Recovery";
        QVERIFY(QDir().mkpath(recovery));
        const UnansweringFolder stuck(recovery);
        if (!stuck.error().isEmpty())
            QSKIP(qPrintable("This host can't make a disk that never answers: " + stuck.error()));

        QProcess orvo;
        orvo.setProcessChannelMode(QProcess::ForwardedChannels);
        orvo.start(program, {});
        QVERIFY(orvo.waitForStarted(30000));
        const auto stop = qScopeGuard([&orvo] {
            if (orvo.state() != QProcess::NotRunning) {
                orvo.kill();
                orvo.waitForFinished();
            }
        });
        // Up and answering, its handlers of the host's signals in place: a loaded machine may take
        // a while to start the whole system.
        const QString home = AppPaths::supportDir();
        QFuture<bool> up = QtConcurrent::run([home] { return HomeClaim::askToComeForward(home, 120000); });
        QTRY_VERIFY_WITH_TIMEOUT(up.isFinished(), 125000);
        QVERIFY(up.result());

        orvo.terminate();
        QVERIFY(orvo.waitForFinished(60000));
        QCOMPARE(orvo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvo.exitCode(), 0);
    }
};

ORVO_TEST_MAIN(QuitWithStuckDiskTest)
#include "tst_quitwithstuckdisk.moc"
