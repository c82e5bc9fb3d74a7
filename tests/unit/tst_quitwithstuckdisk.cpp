// The end of the process while a worker is stuck on a disk that never answers: the pools that
// hold such a job wait for it as the application goes, and the program's teardown limit ends the
// process anyway. The stuck process is this program started again.
#include "Model/Files/FileOperations.h"
#include "Platform/TeardownLimit.h"

#include "FilesModelServices.h"
#include "HostFileSystemFake.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

namespace {

const char kStuckArgument[] = "--quit-with-a-stuck-tag-read";
constexpr int kExitCode = 7;

// As the program's main: the limit first, the application, a tag read that the held disk keeps
// for ever, then the way out.
int quitWithAStuckTagRead(int argc, char **argv)
{
    TeardownLimit teardown(std::chrono::milliseconds(500));
    QGuiApplication app(argc, argv);
    // Never freed: the read that waits on it outlives everything.
    auto *disk = new HostFileSystemFake;
    FilesModelServices services(nullptr, disk);
    FileOperations operations(services);
    disk->hold();
    operations.tagColorsOf(QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/letter.txt")));
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, &app, [disk] {
        if (disk->tagReads() > 0)
            QCoreApplication::exit(kExitCode);
    });
    stuck.start(10);
    const int code = app.exec();
    teardown.arm(code);
    return code;
}

} // namespace

class QuitWithStuckDiskTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theProcessEndsWithItsCode()
    {
        QProcess stuck;
        stuck.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kStuckArgument)});
        const bool ended = stuck.waitForFinished(30000);
        if (!ended) {
            stuck.kill();
            stuck.waitForFinished();
        }
        QVERIFY(ended);
        QCOMPARE(stuck.exitStatus(), QProcess::NormalExit);
        QCOMPARE(stuck.exitCode(), kExitCode);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kStuckArgument) == 0)
        return quitWithAStuckTagRead(argc, argv);
    return OrvoTest::run<QuitWithStuckDiskTest>(argc, argv);
}

#include "tst_quitwithstuckdisk.moc"
