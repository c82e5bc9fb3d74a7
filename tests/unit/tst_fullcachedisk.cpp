// The program started, and every app opened, with the user's home and caches on a small disk that
// is full: the graphics library must not keep its shader cache there, since a page of its mapped
// index that the disk cannot back ends the process. The program itself starts and quits there,
// and then the system, started again in this program, opens every app; both run in a mount
// namespace of their own that holds the small disk.
#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Model/AppID.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/GraphicsCaches.h"
#include "Platform/HomeClaim.h"

#include "TestHome.h"
#include "TestMain.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char kFullDiskArgument[] = "--start-on-a-full-disk";
// The host gives no mount namespace (an unprivileged user without user namespaces).
constexpr int kNoNamespace = 77;

bool writeFile(const char *path, const QByteArray &contents)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// This process alone sees a 4 MiB disk at `root`; nothing else on the host changes.
bool mountSmallDisk(const QByteArray &root)
{
    const bool privileged = ::geteuid() == 0;
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWNS | (privileged ? 0 : CLONE_NEWUSER)) != 0)
        return false;
    if (!privileged
        && !(writeFile("/proc/self/setgroups", "deny") && writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
             && writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1")))
        return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("tmpfs", root.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") == 0;
}

// Writes until the disk takes no more.
bool fill(const QString &root)
{
    const int fd = ::open(QFile::encodeName(root + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'x');
    ssize_t written;
    while ((written = ::write(fd, block.constData(), size_t(block.size()))) > 0) {
    }
    const bool full = written < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

bool failed(const char *what)
{
    std::fprintf(stderr, "on the full disk: %s\n", what);
    return false;
}

// The program as the user starts it, in an environment whose caches the program itself decides on:
// up and answering, then ended by the host, cleanly, its first frames drawn on the way.
bool startAndQuitTheProgram(const QProcessEnvironment &environment)
{
    const QString path = QFileInfo(QCoreApplication::applicationDirPath() + "/OrvoOS").canonicalFilePath();
    if (path.isEmpty())
        return failed("the program is not built beside the tests");
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setProcessEnvironment(environment);
    program.start(path, {});
    if (!program.waitForStarted(30000))
        return failed("the program did not start");
    const bool answered = HomeClaim::askToComeForward(AppPaths::supportDir(), 120000);
    program.terminate();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return failed("the program did not end");
    }
    if (program.exitStatus() != QProcess::NormalExit)
        return failed("the program crashed");
    if (!answered || program.exitCode() != 0)
        return failed("the program did not start and quit cleanly");
    return true;
}

bool startAndOpenEveryApp()
{
    SystemServices services;
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine))
        return failed("the system did not start");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs))
        return failed("the window was not shown");
    // The boot screen runs as it does at every start, the desktop warming up behind it.
    if (!QTest::qWaitFor([&services] { return services.system().phase() == SystemState::Phase::desktop; }, 120000))
        return failed("the boot did not end");
    OrvoTest::waitUntilAtRest(window);
    services.system().overlays().setSpotlightOpen(true);
    OrvoTest::drawnPicture(window);
    OrvoTest::waitUntilAtRest(window);
    services.system().overlays().setSpotlightOpen(false);
    for (const AppID app : AppIDs::windowApps()) {
        services.system().windows().open(app);
        if (!QTest::qWaitFor([&services, app] { return services.system().windows().isOpen(app); }, OrvoTest::kWaitMs))
            return failed(qPrintable(AppIDs::rawValue(app) + QStringLiteral(" did not open")));
        OrvoTest::drawnPicture(window);
        OrvoTest::waitUntilAtRest(window);
    }
    return true;
}

int startOnAFullDisk(int argc, char **argv)
{
    const QByteArray root = argv[2];
    if (!mountSmallDisk(root))
        return kNoNamespace;
    OrvoTest::reportCrashes();
    OrvoTest::isolateHome();
    OrvoTest::useHome(QString::fromLocal8Bit(root) + "/home");
    if (!fill(QString::fromLocal8Bit(root))) {
        failed("the disk did not fill");
        return 1;
    }
    // The graphics library keeps its cache in the home's cache folder, as it does for a user.
    qunsetenv("MESA_SHADER_CACHE_DIR");
    const QProcessEnvironment asTheUserHasIt = QProcessEnvironment::systemEnvironment();
    GraphicsCaches::keepOffFullDisks();
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // A steady insertion point, so that an editor at rest draws nothing.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    OrvoTest::prepareApplication();
    return startAndQuitTheProgram(asTheUserHasIt) && startAndOpenEveryApp() ? 0 : 1;
}

} // namespace

class FullCacheDiskTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSystemRunsWithItsHomeOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("small");
        QVERIFY(QDir().mkpath(root));
        QProcess system;
        system.setProcessChannelMode(QProcess::ForwardedChannels);
        system.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFullDiskArgument), root});
        const bool ended = system.waitForFinished(240000);
        if (!ended) {
            system.kill();
            system.waitForFinished();
        }
        QVERIFY(ended);
        if (system.exitStatus() == QProcess::NormalExit && system.exitCode() == kNoNamespace)
            QSKIP("the host gives this user no mount namespace for a disk of its own");
        QCOMPARE(system.exitStatus(), QProcess::NormalExit);
        QCOMPARE(system.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], kFullDiskArgument) == 0)
        return startOnAFullDisk(argc, argv);
    return OrvoTest::run<FullCacheDiskTest>(argc, argv);
}

#include "tst_fullcachedisk.moc"
