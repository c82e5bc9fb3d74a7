#include "EngineSigning.h"
#include "SoftwareUpdateFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <signal.h>

namespace {

// The program instances started from a folder, ended when the test ends, also half-way.
struct ReleaseInstallPrograms
{
    explicit ReleaseInstallPrograms(const QString &executable)
        : executable(executable)
    {
    }
    // Ended before their folder goes, so that none writes into it as it is removed.
    ~ReleaseInstallPrograms()
    {
        for (const qint64 pid : running())
            ::kill(pid_t(pid), SIGKILL);
        [[maybe_unused]] const bool ended = QTest::qWaitFor([this] { return running().isEmpty(); }, 30000);
    }

    // Those still running: a killed one that nobody has reaped yet runs no more.
    QList<qint64> running() const
    {
        QList<qint64> found;
        for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = name.toLongLong(&number);
            if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == executable)
                found.append(pid);
        }
        return found;
    }

    static QByteArray maps(qint64 pid) { return EngineSigning::readAll(QStringLiteral("/proc/%1/maps").arg(pid)); }

    QString executable;
};

} // namespace

class ReleaseInstallTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    // The release step makes a signed release of this build; the update service of an older build,
    // with its cache under a linked home, finds it on the loopback feed and, once the user has
    // chosen to install it, fetches, verifies and unpacks it and ends; the swap puts it in place
    // and the program restarts into it: the new executable runs from the installed folder, on the
    // core library beside it, and starts the system.
    void aReleaseOfTheBuildInstallsAndTheProgramRestartsIntoIt()
    {
        const QString script = qEnvironmentVariable("ORVO_RELEASE_SCRIPT");
        const QString build = qEnvironmentVariable("ORVO_RELEASE_BUILD");
        QVERIFY2(!script.isEmpty() && !build.isEmpty(), "CTest names the release step and the build folder");
        SoftwareUpdateFixture f;
        const QString release = f.dir.filePath("release");
        const QString keyFile = f.dir.filePath("maker.pem");
        EngineSigning::write(keyFile, f.key.privatePem());
        QProcess maker;
        maker.setStandardOutputFile(QProcess::nullDevice());
        maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        maker.start(QStringLiteral("python3"), {script, build, release, "--key", keyFile, "--url", f.archiveUrl()});
        QVERIFY(maker.waitForFinished(240000));
        QCOMPARE(maker.exitCode(), 0);
        const QStringList records = QDir(release).entryList({QStringLiteral("*.json")});
        QCOMPARE(records.size(), 1);
        const QJsonObject record
            = QJsonDocument::fromJson(EngineSigning::readAll(release + '/' + records.first())).object();
        const QByteArray zip = EngineSigning::readAll(release + '/' + records.first().chopped(5) + ".zip");
        QCOMPARE(record["size"].toInteger(), zip.size());
        const qint64 newBuild = record["build"].toInteger();

        QVERIFY(QDir().mkpath(f.dir.filePath("real-home/cache")));
        QVERIFY(QFile::link(f.dir.filePath("real-home"), f.dir.filePath("home")));
        f.setup.updatesDir = f.dir.filePath("home/cache/updates");
        f.setup.build = newBuild - 1;
        f.installed(newBuild - 1, QStringLiteral("26"));
        const QString installed = QFileInfo(f.setup.installDir).canonicalFilePath();
        f.setup.relaunch = {installed + "/OrvoOS"};
        // The reopened program lives in a home of its own, so that what it makes there is its own.
        const QString user = f.dir.filePath("user");
        f.setup.environment.insert("HOME", user);
        f.setup.environment.insert("XDG_CONFIG_HOME", user + "/config");
        f.setup.environment.insert("XDG_DATA_HOME", user + "/data");
        f.setup.environment.insert("XDG_CACHE_HOME", user + "/cache");
        f.setup.environment.insert("XDG_STATE_HOME", user + "/state");
        ReleaseInstallPrograms programs(installed + "/OrvoOS");
        f.serve(record, zip);
        SoftwareUpdate &update = f.make();
        update.check(true);
        QTRY_VERIFY(f.alert.isShown());
        f.alert.answer(UpdateAlert::Choice::install, true);
        QTRY_VERIFY_WITH_TIMEOUT(f.quits == 1 || update.phase() == SoftwareUpdate::Phase::failed, 120000);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::installing);
        f.update.reset();

        // Started, the system makes its private disk; by then it has found its resource bundle.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(user + "/data/OrvoOS/OrvoOS HD/Trash"), 120000);
        // A helper the program starts runs our executable between its fork and its exec, at any
        // look: one program stays, taken from a look that found it alone. (A QTRY would look once
        // more after the wait, and that look may catch a helper.)
        QList<qint64> running;
        QVERIFY(QTest::qWaitFor([&] { return (running = programs.running()).size() == 1; }, OrvoTest::kWaitMs));
        QVERIFY(ReleaseInstallPrograms::maps(running.first()).contains(QFile::encodeName(installed + "/libOrvoOSCore.so")));
        const QJsonObject bundle = QJsonDocument::fromJson(EngineSigning::readAll(installed + "/bundle.json")).object();
        QCOMPARE(bundle["build"].toInteger(), newBuild);
        QVERIFY(!QFileInfo::exists(installed + "/program"));
        QVERIFY(f.attempts().isEmpty());
    }
};

ORVO_TEST_MAIN(ReleaseInstallTest)
#include "tst_releaseinstall.moc"
