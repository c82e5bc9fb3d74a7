/*
 * Runs the software updater through whole update lives against a loopback server, a clock moved by
 * hand and a fixture's own folders, and checks what it fetches, offers, stages, installs and
 * reports. A test sets routes and setup first, then calls make(), since the service is to start
 * out with them. Control goes from a feed check to an alert or a download, on to a staged folder,
 * and last to a swap script that waits on a lock file until the service is destroyed with reset().
 * Work on the network, on workers and in the script ends in its own time and is polled with the
 * QTRY macros, while a clock step takes effect inside advance() and is compared directly.
 */
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Model/Update/UpdateStaging.h"
#include "Platform/Update/UpdateSwap.h"

#include "EngineSigning.h"
#include "FullDisk.h"
#include "SoftwareUpdateFixture.h"
#include "TestMain.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSysInfo>

#include <atomic>

#include <unistd.h>

namespace {

using Answer = LoopbackHttpServer::Answer;

// A process holding the program's lock, standing in for the program itself until it is ended.
struct SoftwareUpdateStandIn
{
    QProcess process;

    explicit SoftwareUpdateStandIn(const QString &lock)
    {
        // -o: the lock stays with flock itself, so ending it ends the hold.
        process.start(QStringLiteral("flock"), {QStringLiteral("-o"), lock, QStringLiteral("sh"), QStringLiteral("-c"),
                                                QStringLiteral("echo held; exec sleep 30")});
        // flock runs its command only once it has the lock, so the printed word proves the hold.
        // Without this wait a test could go on while the lock is still free.
        process.waitForReadyRead(OrvoTest::kWaitMs);
    }
    ~SoftwareUpdateStandIn() { end(); }
    void end()
    {
        // The kill reaches flock alone; the sleep it started lives out its 30 seconds without the
        // lock. A second call, as from the destructor after an explicit end(), finds no running
        // process and does nothing.
        process.kill();
        process.waitForFinished();
    }

    // Whether a "flock -w" on the lock is waiting: the script has got as far as its wait.
    static bool scriptWaiting(const QString &lock)
    {
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            // The kernel separates the arguments in cmdline with NUL bytes, so "flock -w 30 9"
            // splits into flock, -w, 30 and 9. The fourth word is then the number of the
            // descriptor that flock waits on.
            const QList<QByteArray> words = EngineSigning::readAll("/proc/" + pid + "/cmdline").split('\0');
            // The size is tested first to keep the indexes in range for short command lines. The
            // descriptor's link gives the file's resolved path, so a lock path that runs through a
            // linked folder would not match.
            if (words.size() > 3 && words[0] == "flock" && words[1] == "-w"
                && QFileInfo("/proc/" + pid + "/fd/" + words[3]).symLinkTarget() == lock)
                return true;
        }
        return false;
    }

    // Whether nobody holds the lock: the script, once it took it, has ended.
    static bool free(const QString &lock)
    {
        // Taking the lock is the test itself. A script that has not yet reached the lock also
        // leaves it free, so callers first wait for a trace of the script, such as its status
        // file.
        ProcessLock probe;
        return probe.hold(lock);
    }
};

// The disk the archive is written to, held or broken at the test's word: every write waits for
// the gate (a slow disk, as long as the test likes), and a broken disk fails to open or to write.
struct SoftwareUpdateDisk
{
    // It starts with no permits, so a write blocks until the test releases some. Each write uses
    // one up, and the number of writes depends on how the data arrives, which is why tests release
    // 1 << 20 (1048576) together.
    QSemaphore gate;
    // The number of writes waiting right now. It changes on the writing thread and is read on the
    // test's, hence the atomic; a value above zero shows that a write has begun and is stuck.
    std::atomic<int> held = 0;
    // This flag and the next are plain values read by the opener and by the writes without a lock,
    // so they must be set before the download starts.
    bool failOpen = false;
    bool failWrites = false;

    // The function returned keeps a pointer to this disk, and each file it makes keeps a
    // reference, so the disk has to outlive every open and every write made through them. A null
    // result stands for an archive that can't be created.
    UpdateArchiveWriter::Open opener()
    {
        return [this](const QString &path) -> std::unique_ptr<QIODevice> {
            if (failOpen)
                return nullptr;
            auto file = std::make_unique<File>(*this, path);
            // NewOnly makes the open fail if the path already exists. Unbuffered sends each write
            // straight to writeData, so the gate is met at the write itself instead of at a later
            // flush.
            if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return nullptr;
            return file;
        };
    }

    // A real file lies underneath: bytes let through do land on the disk, so the archive can
    // afterwards be verified and unpacked as usual.
    class File : public QFile
    {
    public:
        File(SoftwareUpdateDisk &disk, const QString &path)
            : QFile(path)
            , m_disk(disk)
        {
        }

    protected:
        qint64 writeData(const char *data, qint64 length) override
        {
            // Raised before the wait and lowered right after it, so the count covers only writes
            // stuck at the gate and not those already passing data on.
            ++m_disk.held;
            // The wait is bounded to 30 seconds. A gate left closed then gives -1, the sign of a
            // failed write, and shows up as a failed download instead of a hang. A broken disk
            // passes the gate too before it fails.
            const bool passed = m_disk.gate.tryAcquire(1, 30000);
            --m_disk.held;
            return passed && !m_disk.failWrites ? QFile::writeData(data, length) : -1;
        }

    private:
        SoftwareUpdateDisk &m_disk;
    };
};

} // namespace

// Tests of the service build a fixture of their own, and data-driven ones build one for each row,
// so no route, setting or folder carries over from one to the next.
class SoftwareUpdateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The archive is served over https, so the test's certificate
    // authority has to be trusted first; if this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    // Tests the start delay on both sides of its edge: at 5999 ms nothing has been asked, and one
    // more millisecond, 6000 in all, starts the check.
    void firstLaunchDefaultsAndFirstCheckAfterSixSeconds()
    {
        SoftwareUpdateFixture f;
        f.server.route("GET", "/api/updates", Answer{200, R"({"available":false})"});
        SoftwareUpdate &update = f.make();
        QVERIFY(update.automatic());
        QVERIFY(!update.betaUpdates());
        QVERIFY(!update.lastChecked().isValid());
        update.start();
        f.clock.advance(5999);
        // Gives pending events a turn, so that a request sent too early has a chance to show
        // before the count is read.
        QTest::qWait(0);
        QCOMPARE(f.server.requestsTo("GET", "/api/updates").size(), 0);
        f.clock.advance(1);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::upToDate);
        QCOMPARE(update.lastChecked(), f.clock.now());
        QCOMPARE(f.defaults.dateValue("updateLastChecked"), f.clock.now());
        // The next check follows a day later with no second start(); the count of 2 takes in both
        // requests.
        f.clock.advance(SoftwareUpdate::kDailyMs);
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates").size(), 2);
    }

    // Asking for the beta channel takes both the setting and an account that is entitled to it.
    // This account is a developer's; the next test has the same setting without a session and gets
    // the release channel.
    void feedRequestCarriesBuildChannelAndToken()
    {
        SoftwareUpdateFixture f;
        f.keepSession(QStringLiteral("tok-123"),
                      R"({"id":"a1","name":"Ada","email":"ada@example.com","developer":true,"seed":false})");
        f.defaults.set(QStringLiteral("betaUpdates"), true);
        f.server.route("GET", "/api/updates", Answer{200, R"({"available":false})"});
        SoftwareUpdate &update = f.make();
        // The kept session is loaded in its own time. A check made before the token is there could
        // go out without it, so the test waits here.
        QTRY_VERIFY(f.account->token().has_value());
        QVERIFY(update.wantsBeta());
        update.check(false);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::upToDate);
        const auto request = f.server.requestsTo("GET", "/api/updates").first();
        QCOMPARE(request.target, QByteArray("/api/updates?build=100&channel=beta"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tok-123"));
    }

    void betaSwitchedOnWhileSignedOutAsksTheReleaseChannelInteractively()
    {
        SoftwareUpdateFixture f;
        f.server.route("GET", "/api/updates", Answer{503});
        SoftwareUpdate &update = f.make();
        // Switching the setting on starts a check by itself; no check() is called here. That it
        // counts as interactive shows in the result: a 503 ends in failed with a message, where a
        // background check would fall back to idle.
        update.setBetaUpdates(true);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), QStringLiteral("Couldn’t check for updates. Check your internet connection."));
        QCOMPARE(f.server.requestsTo("GET", "/api/updates").first().target, QByteArray("/api/updates?build=100&channel=release"));
        QCOMPARE(f.defaults.boolValue("betaUpdates"), true);
    }

    // The last column tells whether the answer counts as a check made: an answer that was
    // understood sets the date, also when there is nothing new, while a refused one leaves it
    // unset.
    void feedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("recordsCheck");
        using P = SoftwareUpdate::Phase;
        QTest::newRow("not available") << 200 << QByteArray(R"({"available":false})") << false << int(P::upToDate) << true;
        // The installed build is 100, so an offer has to name a higher one; the same number means
        // up to date even though the feed says available.
        QTest::newRow("same build") << 200 << QByteArray(R"({"available":true,"build":100})") << false << int(P::upToDate) << true;
        // A missing build number is a valid answer with nothing to offer. A missing "available",
        // as in the next two rows, makes the whole answer unusable.
        QTest::newRow("no build") << 200 << QByteArray(R"({"available":true})") << false << int(P::upToDate) << true;
        // This row and the next send the same unusable body. In the background it passes quietly
        // back to idle, while a user who asked is shown a failure.
        QTest::newRow("available missing, background") << 200 << QByteArray(R"({"build":101})") << false << int(P::idle) << false;
        QTest::newRow("available missing, asked") << 200 << QByteArray(R"({"build":101})") << true << int(P::failed) << false;
        // A field of the wrong type spoils the whole answer; the string "1" is neither read as
        // true nor passed over as false.
        QTest::newRow("beta as a string") << 200 << QByteArray(R"({"available":true,"build":101,"beta":"1"})") << true
                                          << int(P::failed) << false;
        // The largest qint64 is 9223372036854775807, and this number is one more. It has to be
        // refused, not wrapped to a negative build or rounded to a nearby one.
        QTest::newRow("build of 2^63") << 200 << QByteArray(R"({"available":true,"build":9223372036854775808})") << true
                                       << int(P::failed) << false;
        QTest::newRow("404") << 404 << QByteArray() << true << int(P::failed) << false;
        // The body is well-formed JSON that says nothing is available, so only its length can make
        // it fail: 1100000 filler bytes are more than the 1048576 of a megabyte.
        QTest::newRow("body over a megabyte") << 200 << QByteArray("{\"available\":false,\"x\":\"") + QByteArray(1100000, 'x') + "\"}"
                                              << true << int(P::failed) << false;
        // The record has no url, digest or signature and is still offered. Those are asked for at
        // the download, as the rows of refusedDownloads show.
        QTest::newRow("newer build, asked") << 200 << QByteArray(R"({"available":true,"build":101,"version":"28"})") << true
                                            << int(P::available) << true;
    }

    void feedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, interactive);
        QFETCH(int, phase);
        QFETCH(bool, recordsCheck);
        SoftwareUpdateFixture f;
        f.server.route("GET", "/api/updates", Answer{status, body});
        SoftwareUpdate &update = f.make();
        update.check(interactive);
        // This relies on check() entering the checking phase before it returns; otherwise the
        // first idle phase would end the wait at once.
        QTRY_VERIFY(update.phase() != SoftwareUpdate::Phase::checking);
        QCOMPARE(int(update.phase()), phase);
        QCOMPARE(update.lastChecked().isValid(), recordsCheck);
    }

    void stalledFeedTimesOutOnTheClock()
    {
        SoftwareUpdateFixture f;
        f.server.route("GET", "/api/updates", Answer{.status = 200, .hold = true});
        SoftwareUpdate &update = f.make();
        update.check(true);
        // The request has to be at the server before the clock moves, so that the time-out meets a
        // feed that was asked and stays silent. The time passes on the fixture's clock, so the
        // test doesn't sit through it.
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates").size(), 1);
        f.clock.advance(SoftwareUpdate::kFeedTimeoutMs);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::failed);
    }

    // A background check with automatic updates on is not among these rows, because it downloads
    // without an alert; silentUpdateEndToEnd covers it.
    void offersAndAnswers_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<qint64>("skipped");
        QTest::addColumn<bool>("alerted");
        // Automatic updates are on here, yet a check the user asked for shows the alert instead of
        // downloading silently.
        QTest::newRow("asked shows the alert") << true << true << qint64(0) << true;
        QTest::newRow("background, automatic off, shows the alert") << false << false << qint64(0) << true;
        QTest::newRow("background skips the skipped build") << false << false << qint64(101) << false;
        QTest::newRow("asked offers even the skipped build") << true << false << qint64(101) << true;
    }

    void offersAndAnswers()
    {
        QFETCH(bool, interactive);
        QFETCH(bool, automatic);
        QFETCH(qint64, skipped);
        QFETCH(bool, alerted);
        SoftwareUpdateFixture f;
        f.defaults.set("autoUpdate", automatic);
        // Zero means that no build was skipped; the setting is then left unset rather than stored
        // as 0.
        if (skipped)
            f.defaults.set("updateSkippedBuild", skipped);
        f.server.route("GET", "/api/updates",
                       Answer{200, R"({"available":true,"build":101,"version":"28","notes":{"en":"Faster."}})"});
        SoftwareUpdate &update = f.make();
        update.check(interactive);
        // All rows reach available, the skipped build too. Skipping holds back only the alert, so
        // Software Update can still offer the build.
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(f.alert.isShown(), alerted);
        // Nothing is fetched until the alert is answered, nor for a build that was found but not
        // announced.
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 0);
        if (alerted)
            QCOMPARE(f.alert.text(), QStringLiteral("OrvoOS 28 is now available—you have 27.1. Would you like to download it now?\n\nFaster."));
    }

    // Later and Skip both leave the offer standing, so the phase stays available and the alert can
    // be called up again.
    void alertAnswers()
    {
        SoftwareUpdateFixture f;
        f.server.route("GET", "/api/updates", Answer{200, R"({"available":true,"build":101,"version":"28"})"});
        SoftwareUpdate &update = f.make();
        update.check(true);
        QTRY_VERIFY(f.alert.isShown());
        // Remind Me Later with the box unticked turns automatic updates off.
        f.alert.answer(UpdateAlert::Choice::later, false);
        QVERIFY(!update.automatic());
        QCOMPARE(f.defaults.boolValue("autoUpdate"), false);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        // ask() shows the alert for the release already found; no second feed check is needed.
        update.ask();
        QVERIFY(f.alert.isShown());
        f.alert.answer(UpdateAlert::Choice::skip, false);
        // Skipping stores the number of the build offered, 101, and not a plain yes or no, so a
        // later build is not covered by it.
        QCOMPARE(f.defaults.intValue("updateSkippedBuild"), 101);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
    }

    void installUpdateFromTheAlertStagesAndInstalls()
    {
        SoftwareUpdateFixture f;
        // A shell that starts and does nothing: this test is not about the script.
        f.setup.shell = QStringLiteral("/bin/true");
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.check(true);
        QTRY_VERIFY(f.alert.isShown());
        f.alert.answer(UpdateAlert::Choice::install, true);
        // The panel is up as soon as the answer is given, before any of the archive has arrived,
        // so this is checked without waiting.
        QVERIFY(f.panel.isShown());
        // An install the user chose goes on to quit the program without a countdown: the clock is
        // not advanced in this test, so a countdown would never run out.
        QTRY_VERIFY(f.quits == 1);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::installing);
        QCOMPARE(update.received(), zip.size());
    }

    // A background check with automatic updates fetches, verifies and unpacks without asking,
    // counts down from 10 and, once the program has ended, the script swaps the folder and reopens.
    void silentUpdateEndToEnd()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.check(false);
        // The countdown begins only after the archive is fetched, verified and unpacked, so seeing
        // 10 means that all of that has succeeded.
        QTRY_COMPARE(update.restartIn(), std::optional<int>(10));
        QVERIFY(!f.alert.isShown());
        QVERIFY(f.panel.isShown());
        QVERIFY(!update.staged().isEmpty());
        QVERIFY(QFileInfo(update.staged()).absoluteFilePath().startsWith(f.setup.updatesDir + "/attempt-"));
        const QFile::Permissions attemptMode = QFileInfo(f.setup.updatesDir + '/' + f.attempts().first()).permissions();
        // The attempt folder gives no read or write permission to group or others, so other users
        // can neither look into the update nor change it before the swap.
        QCOMPARE(attemptMode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
        // A check while the countdown runs changes nothing and fetches nothing again.
        update.check(false);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        // The countdown loses one for each 1000 ms, from 9 down to 1. The tenth second, after the
        // loop, clears the value instead of showing 0 and asks the program to quit.
        for (int left = 9; left >= 1; --left) {
            f.clock.advance(1000);
            QCOMPARE(update.restartIn(), std::optional<int>(left));
        }
        f.clock.advance(1000);
        QCOMPARE(update.restartIn(), std::nullopt);
        QCOMPARE(f.quits, 1);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::installing);
        // The folder now belongs to the script, so the service stops naming it as staged.
        QVERIFY(update.staged().isEmpty());
        // The script waits on the lock the service holds; the service going stands for the
        // program's end.
        QTRY_VERIFY(SoftwareUpdateStandIn::scriptWaiting(f.setup.updatesDir + "/running.lock"));
        // While the lock is held the old program must be untouched, even though the script is
        // already running.
        QCOMPARE(f.installedProgram(), QByteArray("old 100"));
        // Destroying the service lets go of the lock, which is what the script has been waiting
        // for.
        f.update.reset();
        QTRY_COMPARE(f.installedProgram(), QByteArray("new 101"));
        QTRY_COMPARE(EngineSigning::readAll(f.dir.filePath("reopened")), QByteArray("reopened"));
        QTRY_VERIFY(f.attempts().isEmpty());
        // The script is past its clean-up here, so these paths are looked at once without polling.
        // Neither the set-aside old version, the copy of the new one nor a failure report may
        // remain.
        QVERIFY(!QFileInfo::exists(f.setup.installDir + ".previous"));
        QVERIFY(!QFileInfo::exists(f.setup.installDir + ".new"));
        QVERIFY(!QFileInfo::exists(f.setup.stateDir + "/update-status"));
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
    }

    // The script swaps only once the process holding the lock has ended; a lock this process
    // can't take starts no script at all.
    void scriptWaitsForTheLockHolderToEnd()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        QVERIFY(QDir().mkpath(f.setup.updatesDir));
        const QString lock = f.setup.updatesDir + "/running.lock";
        SoftwareUpdate &update = f.make();
        // With false the download only stages the update. With true, as
        // aScriptThatCannotStartFailsAndStays shows, the install would follow at once and leave
        // nothing staged to hand to the script below.
        update.download(releaseOf(f.record(zip)), false);
        QTRY_VERIFY(!update.staged().isEmpty());
        const QString staged = update.staged();
        {
            // The block ends this hold before the next one is taken; otherwise the second process
            // would wait on the first and never report its own hold.
            SoftwareUpdateStandIn other(lock);
            QTest::ignoreMessage(QtWarningMsg, "The update's lock could not be taken; nothing was installed");
            update.installNow();
            QCOMPARE(update.phase(), SoftwareUpdate::Phase::failed);
            QCOMPARE(f.quits, 0);
            // The refused install keeps the same staged folder, so the job below can use it
            // without another download.
            QCOMPARE(update.staged(), staged);
        }

        SoftwareUpdateStandIn program(lock);
        // The job is built by hand so that a separate process, not the service under test, is the
        // one whose end lets the script go on. The nested calls strip two names from the staged
        // path: /a/b/c becomes /a.
        UpdateSwap::Job job{staged, f.setup.installDir, QFileInfo(QFileInfo(staged).absolutePath()).absolutePath(),
                            f.setup.stateDir + "/OrvoOS Update.log", f.setup.stateDir + "/update-status", lock, 30, true,
                            f.setup.relaunch};
        QVERIFY(UpdateSwap::start(job));
        QTRY_VERIFY(SoftwareUpdateStandIn::scriptWaiting(lock));
        QCOMPARE(f.installedProgram(), QByteArray("old 100"));
        program.end();
        QTRY_COMPARE(f.installedProgram(), QByteArray("new 101"));
        QTRY_COMPARE(EngineSigning::readAll(f.dir.filePath("reopened")), QByteArray("reopened"));
    }

    void installAtQuitDoesNotReopen()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(f.record(zip)), false);
        QTRY_VERIFY(!update.staged().isEmpty());
        // No wait is needed before the next line: the staged folder is handed over within the
        // call, which matters on a way out that leaves no time for events.
        update.installOnQuit();
        QVERIFY(update.staged().isEmpty());
        f.update.reset();
        QTRY_COMPARE(f.installedProgram(), QByteArray("new 101"));
        // Waiting for the attempt to go gives the script time to finish, so that the missing
        // "reopened" file below says something.
        QTRY_VERIFY(f.attempts().isEmpty());
        QVERIFY(!QFileInfo::exists(f.dir.filePath("reopened")));
    }

    // At a restart the swap reopens the program once the new version is in place, and a start of
    // the program while it copies leaves its attempt alone.
    void aRestartReopensThroughTheSwapWhichNoStartCleansAway()
    {
        SoftwareUpdateFixture f;
        const QString gate = f.dir.filePath("gate");
        // Replaces cp with a script that marks its start with the .copying file, looks every 0.05
        // s for .go, and only then runs the real cp. The full path /bin/cp keeps it from calling
        // itself. This stops the swap at a known point in the middle.
        f.standIn("cp", ("touch '" + gate + ".copying'\nwhile [ ! -e '" + gate
                         + ".go' ]; do sleep 0.05; done\nexec /bin/cp \"$@\"").toUtf8());
        // The reopened program notes which version it found in place.
        f.setup.relaunch = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("cat \"$1/program\" > \"$0\""),
                            f.dir.filePath("reopened"), f.setup.installDir};
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        // With nothing staged there is no swap to reopen the program, and the false result tells
        // the caller so.
        QVERIFY(!update.installOnRestart());
        update.download(releaseOf(f.record(zip)), false);
        QTRY_VERIFY(!update.staged().isEmpty());
        QVERIFY(update.installOnRestart());
        QVERIFY(update.staged().isEmpty());
        f.update.reset();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gate + ".copying"), OrvoTest::kWaitMs);
        // This is the clean-up a start of the program does. The script is held in its copy at this
        // moment, and the attempt it copies from has to survive.
        UpdateStaging::removeAttempts(f.setup.updatesDir);
        QCOMPARE(f.attempts().size(), 1);
        // The program must not be reopened while the copy is unfinished, since it would find the
        // old version or half of the new one.
        QVERIFY(!QFileInfo::exists(f.dir.filePath("reopened")));
        // The empty file is enough, as the waiting cp tests only that it exists.
        EngineSigning::write(gate + ".go", {});
        QTRY_COMPARE_WITH_TIMEOUT(EngineSigning::readAll(f.dir.filePath("reopened")), QByteArray("new 101"), OrvoTest::kWaitMs);
        QCOMPARE(f.installedProgram(), QByteArray("new 101"));
        // Checked without polling: the attempt has to be gone by the time the reopened program has
        // written its note.
        QVERIFY(f.attempts().isEmpty());
    }

    // A cache folder reached through a link (a linked home) unpacks as any other.
    void anUpdatesFolderThroughALinkStages()
    {
        SoftwareUpdateFixture f;
        // Only the parent of the updates folder is made here; the updates folder itself has to be
        // created by the service through the link.
        QVERIFY(QDir().mkpath(f.dir.filePath("real-home/cache")));
        QVERIFY(QFile::link(f.dir.filePath("real-home"), f.dir.filePath("home")));
        f.setup.updatesDir = f.dir.filePath("home/cache/updates");
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(f.record(zip)), false);
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(EngineSigning::readAll(update.staged() + "/program"), QByteArray("new 101"));
    }

    // The message tells what kind of fault was met: "cannot" for a record that lacks something or
    // points where it may not, "damaged" for an archive or bundle that doesn't match or holds a
    // forbidden entry, and the network one for a transfer that went wrong.
    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString cannot = QStringLiteral("The update can’t be downloaded.");
        const QString damaged = QStringLiteral("The downloaded update is damaged. Try again.");
        const QString network = QStringLiteral("The update can’t be downloaded. Check your internet connection and try again.");
        QTest::newRow("tampered archive") << "tampered" << damaged;
        QTest::newRow("bad signature") << "signature" << damaged;
        QTest::newRow("no signature") << "no signature" << cannot;
        QTest::newRow("no version") << "no version" << cannot;
        QTest::newRow("wrong size") << "size" << damaged;
        QTest::newRow("no sha256") << "no sha256" << cannot;
        // A SHA-256 digest is 32 bytes, so 64 hex digits. With 63 the record itself is malformed,
        // and the message is not that of a damaged archive.
        QTest::newRow("sha256 of 63 digits") << "short sha256" << cannot;
        // The digest is well-formed but belongs to other content, so it has to fail by comparison.
        // Together with upperCaseDigestMatches it shows that upper case is accepted without
        // switching the comparison off.
        QTest::newRow("upper-case sha256 of another archive") << "other sha256" << damaged;
        QTest::newRow("url on another host") << "other host" << cannot;
        QTest::newRow("url over http") << "http" << cannot;
        QTest::newRow("redirect elsewhere") << "redirect" << network;
        QTest::newRow("archive 404") << "404" << network;
        // The announced length is the body plus the missing bytes, 10000000000 in all, while only
        // the small archive is sent and the connection stays open. The refusal must come from the
        // announced length, as the end of the body never arrives.
        QTest::newRow("10 GB Content-Length") << "huge length" << network;
        QTest::newRow("an entry with ..") << "dotdot" << damaged;
        QTest::newRow("an absolute entry") << "absolute" << damaged;
        QTest::newRow("a link entry") << "link" << damaged;
        // The archive holds build 102 while the record offers 101. Digest and signature fit the
        // archive, so only a look into the unpacked bundle finds the difference.
        QTest::newRow("bundle of another build") << "build" << damaged;
        QTest::newRow("bundle of another architecture") << "architecture" << damaged;
    }

    // Nothing of a refused archive is unpacked or installed, and no attempt folder stays.
    void refusedDownloads()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        SoftwareUpdateFixture f;
        QList<ZipEntry> files = SoftwareUpdateFixture::program(101, "28", f.setup.architecture);
        // Read from the unpack folder, the first ".." only undoes OrvoOS and the second climbs
        // out, so the entry would land one level above.
        if (fault == "dotdot")
            files.append(ZipEntry{"OrvoOS/../../escaped", "x"});
        else if (fault == "absolute")
            files.append(ZipEntry{f.dir.filePath("absolute"), "x"});
        else if (fault == "link")
            files.append(ZipEntry{"OrvoOS/link", "/etc/hostname", "symlink"});
        else if (fault == "build")
            files = SoftwareUpdateFixture::program(102, "28", f.setup.architecture);
        else if (fault == "architecture")
            files = SoftwareUpdateFixture::program(101, "28", "sparc");
        // Faults in the entries are built in before the record is made, so size, digest and
        // signature all fit and only the checks on the contents can refuse them. The faults
        // further down change the bytes or the record afterwards, to make the two disagree.
        QByteArray zip = zipArchive(files);
        QJsonObject record = f.record(zip);
        // Flipping the lowest bit of the middle byte keeps the size the same, so the size check
        // can't catch it.
        if (fault == "tampered")
            zip[zip.size() / 2] = char(zip[zip.size() / 2] ^ 1);
        else if (fault == "signature")
            record["signature"] = QString::fromLatin1(f.key.sign("another archive").toBase64());
        else if (fault == "no signature")
            record.remove("signature");
        else if (fault == "no version")
            record.remove("version");
        else if (fault == "size")
            record["size"] = double(zip.size() + 1);
        else if (fault == "no sha256")
            record.remove("sha256");
        else if (fault == "short sha256")
            record["sha256"] = record["sha256"].toString().left(63);
        else if (fault == "other sha256")
            record["sha256"] = QString::fromLatin1(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex().toUpper());
        else if (fault == "other host")
            record["url"] = QStringLiteral("https://elsewhere.test/updates/archive.zip");
        else if (fault == "http")
            record["url"] = f.archiveUrl().replace("https:", "http:");
        f.serve(record, zip);
        // These answers replace the archive route that serve() has just set, so they have to come
        // after it.
        if (fault == "redirect")
            f.server.route("GET", "/api/updates/archive.zip",
                           Answer{.status = 302, .location = "https://localhost:" + QByteArray::number(f.server.url("/api/").port()) + "/x.zip"});
        else if (fault == "404")
            f.server.route("GET", "/api/updates/archive.zip", Answer{404});
        else if (fault == "huge length")
            f.server.route("GET", "/api/updates/archive.zip", Answer{.status = 200, .body = zip, .missingBytes = qint64(10) * 1000 * 1000 * 1000 - zip.size(), .keepOpen = true});
        SoftwareUpdate &update = f.make();
        // Records without a signature, version or digest still decode; it is the download that
        // refuses them. Passing true means a good archive would be installed at once, which gives
        // the checks on the quits and the installed program their weight.
        update.download(*UpdateRelease::decode(QJsonDocument(record).toJson()), true);
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), message);
        QVERIFY(update.staged().isEmpty());
        QCOMPARE(f.quits, 0);
        QCOMPARE(f.installedProgram(), QByteArray("old 100"));
        // An entry that got out of its folder would leave a file even if the update failed later,
        // so the targets are looked for separately from the phase.
        QVERIFY(!QFileInfo::exists(f.dir.filePath("escaped")));
        QVERIFY(!QFileInfo::exists(f.dir.filePath("absolute")));
        // The attempt folder may go a little after the failure is reported, hence the polling.
        QTRY_VERIFY(f.attempts().isEmpty());
    }

    void upperCaseDigestMatches()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        QJsonObject record = f.record(zip);
        // Hex digits mean the same in either case, so a feed that writes them in capitals must not
        // make a good archive look damaged.
        record["sha256"] = record["sha256"].toString().toUpper();
        f.serve(record, zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), false);
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QVERIFY(!update.staged().isEmpty());
    }

    // The archive reaches the disk on a worker: while a write is held, the main thread still takes
    // the whole transfer, and once the disk answers the archive written, in order, is the one
    // that verifies and unpacks.
    void aSlowDiskDoesNotHoldTheMainThread()
    {
        SoftwareUpdateFixture f;
        SoftwareUpdateDisk disk;
        f.setup.openArchive = disk.opener();
        QList<ZipEntry> files = SoftwareUpdateFixture::program(101, "28", f.setup.architecture);
        // Random data hardly compresses, so the archive stays near 2 MiB (2097152 bytes) and
        // arrives in many pieces; a piece written out of order would spoil the digest.
        QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
        // The range is filled as 32-bit numbers, 2097152 / 4 = 524288 of them, which covers the
        // uninitialized array completely. The fixed seed gives the same bytes in each run.
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        files.append(ZipEntry{"OrvoOS/noise", noise});
        const QByteArray zip = zipArchive(files);
        const QJsonObject record = f.record(zip);
        f.serve(record, zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), false);
        // The order of these checks is the proof: first a write is seen stuck at the gate, then
        // the full size is received although no permit has been released.
        QTRY_VERIFY(disk.held > 0);
        QTRY_COMPARE(update.received(), zip.size());
        // All bytes are in memory but not on the disk, so the download may not yet count as
        // finished.
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::downloading);
        disk.gate.release(1 << 20);
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(EngineSigning::readAll(update.staged() + "/noise"), noise);
    }

    void diskFailuresFailTheDownload_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("The update can’t be downloaded. Check your internet connection and try again.");
        QTest::newRow("the archive can't be made") << "open" << failed;
        QTest::newRow("a write fails") << "write" << failed;
        // A full disk has a message of its own, because trying again wouldn't help; the other disk
        // faults share the text of a failed transfer.
        QTest::newRow("the disk is full") << "full" << QStringLiteral("The update can’t be downloaded because the disk is full.");
    }

    void diskFailuresFailTheDownload()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        SoftwareUpdateFixture f;
        SoftwareUpdateDisk disk;
        disk.failOpen = fault == "open";
        disk.failWrites = fault == "write";
        // The permits are there before the first write, so a failure comes from the chosen fault
        // and not from the gate's 30-second limit.
        disk.gate.release(1 << 20);
        f.setup.openArchive = fault == "full" ? UpdateArchiveWriter::Open(openOnFullDisk) : disk.opener();
        const QByteArray zip = f.archive();
        const QJsonObject record = f.record(zip);
        f.serve(record, zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), true);
        // The failure arises on the disk's side and has to find its way back to the service, so
        // the outcome is polled.
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), message);
        QVERIFY(update.staged().isEmpty());
        QCOMPARE(f.installedProgram(), QByteArray("old 100"));
        QTRY_VERIFY(f.attempts().isEmpty());
    }

    // Only one attempt runs: a check or a second download while the first downloads or verifies
    // changes nothing, and the build already staged is not fetched again.
    void oneBusyState()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        const QJsonObject record = f.record(zip);
        f.server.route("GET", "/api/updates", Answer{200, QJsonDocument(record).toJson()});
        // Holding the answer back keeps the first download in flight while the other calls are
        // tried.
        f.server.route("GET", "/api/updates/archive.zip", Answer{.status = 200, .hold = true});
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), false);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::downloading);
        // The first request has to be counted before the second download() is tried, so that an
        // extra fetch would show as 2 further down.
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        update.check(true);
        update.download(releaseOf(record), false);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::downloading);
        // The check during the download was dropped, not put off: the feed has not been asked at
        // all.
        QCOMPARE(f.server.requestsTo("GET", "/api/updates").size(), 0);
        f.server.release("GET", "/api/updates/archive.zip", Answer{200, zip});
        QTRY_VERIFY(f.settled());
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        const QString staged = update.staged();
        // The staged build is the one requested, so the call keeps the same folder and sends no
        // request.
        update.download(releaseOf(record), false);
        QCOMPARE(update.staged(), staged);
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        // A background check finding the staged build leaves it for the quit.
        update.check(false);
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates").size(), 1);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::available);
        // No countdown starts here. A background check starts one after fetching an update itself,
        // as in silentUpdateEndToEnd, but not for a build that was already staged.
        QCOMPARE(update.restartIn(), std::nullopt);
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
    }

    void cancelReturnsToTheOfferAndStartsAfresh()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        const QJsonObject record = f.record(zip);
        f.server.route("GET", "/api/updates/archive.zip", Answer{.status = 200, .hold = true});
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), false);
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        // Cancelling is not a failure: the release stays on offer, no message is set, and the
        // partial attempt is removed.
        update.cancelDownload();
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QVERIFY(update.failureMessage().isEmpty());
        QTRY_VERIFY(f.attempts().isEmpty());
        // The new route answers at once; with the held one still in place the second download
        // would not end.
        f.server.route("GET", "/api/updates/archive.zip", Answer{200, zip});
        update.download(releaseOf(record), false);
        // Read before any event is handled, so it shows that download() itself sets the count back
        // to 0 and carries nothing over from the cancelled attempt.
        QCOMPARE(update.received(), 0);
        QTRY_VERIFY(f.settled());
        QVERIFY(!update.staged().isEmpty());
    }

    void remainingTimeNeedsBytesAndASecond()
    {
        SoftwareUpdateFixture f;
        QByteArray zip = f.archive();
        const QJsonObject record = f.record(zip);
        f.server.route("GET", "/api/updates/archive.zip", Answer{.status = 200, .hold = true});
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(record), false);
        // The expected size comes from the record, so it is known before the server has sent a
        // byte.
        QCOMPARE(update.expected(), zip.size());
        QCOMPARE(update.secondsLeft(), std::nullopt);
        // Two seconds are more than the one second an estimate needs, so the missing bytes are the
        // only thing left that can hold it back.
        f.clock.advance(2000);
        // Under 200000 bytes there is no estimate, however long it takes.
        QCOMPARE(update.secondsLeft(), std::nullopt);
        // The archive answer is still held, so the transfer is ended here instead of being left
        // running when the fixture goes.
        update.cancelDownload();
    }

    void aDocumentThatStopsTheWayOutKeepsTheUpdateStaged()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        // Makes the program refuse to quit when asked, as it does when an open document stops the
        // way out.
        f.leaves = false;
        SoftwareUpdate &update = f.make();
        update.check(false);
        QTRY_COMPARE(update.restartIn(), std::optional<int>(10));
        // One step of 10000 ms runs through all ten ticks of the countdown, down to the attempt to
        // quit.
        f.clock.advance(10000);
        QCOMPARE(update.restartIn(), std::nullopt);
        QCOMPARE(f.quits, 0);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QVERIFY(!update.staged().isEmpty());
        // After a refused quit no new countdown starts by itself, or the user would be asked to
        // leave over and over. The staged folder still waits for the next quit.
        f.clock.advance(5000);
        QCOMPARE(update.restartIn(), std::nullopt);
        QCOMPARE(f.installedProgram(), QByteArray("old 100"));
    }

    void laterLeavesTheUpdateForTheQuitAndASecondCountdownStartsAtTen()
    {
        SoftwareUpdateFixture f;
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.check(false);
        QTRY_COMPARE(update.restartIn(), std::optional<int>(10));
        f.clock.advance(3000);
        // After 3 seconds 7 are left; scheduling again starts the count over at 10 and doesn't go
        // on from 7.
        update.scheduleRestart();
        QCOMPARE(update.restartIn(), std::optional<int>(10));
        update.postponeRestart();
        QVERIFY(!f.panel.isShown());
        // Twenty seconds are twice the countdown, so a timer that survived the postponement, the
        // first one or its replacement, would have quit by now.
        f.clock.advance(20000);
        QCOMPARE(f.quits, 0);
        QVERIFY(!update.staged().isEmpty());
    }

    void notABundleRevealsTheStagedFolder()
    {
        SoftwareUpdateFixture f;
        // Without bundle.json the installed folder is not taken for a bundle that can be swapped.
        // The update is still fetched and unpacked, but then it is shown to the user instead of
        // being installed.
        QFile::remove(f.setup.installDir + "/bundle.json");
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(f.record(zip)), true);
        QTRY_COMPARE(f.revealed.size(), 1);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::idle);
        QCOMPARE(f.revealed.first(), update.staged());
        QCOMPARE(f.quits, 0);
        // Quitting must not try the swap either; the staged folder stays, since the user has just
        // been pointed to it.
        update.installOnQuit();
        QVERIFY(!update.staged().isEmpty());
    }

    void aScriptThatCannotStartFailsAndStays()
    {
        SoftwareUpdateFixture f;
        f.setup.shell = f.dir.filePath("no-such-shell");
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        QTest::ignoreMessage(QtWarningMsg, "The update's installer could not start; nothing was installed");
        update.download(releaseOf(f.record(zip)), true);
        // The phase is part of the condition so that an install still being attempted isn't taken
        // for the final result.
        QTRY_VERIFY(f.settled() && update.phase() != SoftwareUpdate::Phase::installing);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::failed);
        QCOMPARE(f.quits, 0);
        // The program goes on running with the update staged, so the install can be tried again
        // without another download.
        QVERIFY(!update.staged().isEmpty());
    }

    void failedSwaps_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("stub");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("bothKept");
        // Root writes through read-only modes, so the parent's refusal is played by the tools.
        QTest::newRow("read-only parent") << "cp" << "echo 'Read-only file system' >&2; exit 1"
                                          << "couldn't copy the new version next to the old one" << false;
        // The stub looks at "$2", the path being moved. Moving the .new copy into place fails,
        // while setting the old version aside and bringing it back from .previous go through to
        // the real mv.
        QTest::newRow("the final move fails")
            << "mv" << "case \"$2\" in *.new) exit 1;; esac; exec /bin/mv \"$@\""
            << "couldn't put the new version in place" << false;
        // Here a move from .previous fails as well, so the old version can't return. Setting it
        // aside still works, as .previous is then the target and not "$2". Both copies have to
        // stay, or the user would be left with no program.
        QTest::newRow("the move back fails too")
            << "mv" << "case \"$2\" in *.new|*.previous) exit 1;; esac; exec /bin/mv \"$@\""
            << "couldn't put the new version in place nor move the old one back; both are kept beside it" << true;
    }

    // The old version stays or comes back, the log gains one line naming the installed folder, and
    // the next start reports the failure.
    void failedSwaps()
    {
        QFETCH(QString, tool);
        QFETCH(QString, stub);
        QFETCH(QString, logged);
        QFETCH(bool, bothKept);
        SoftwareUpdateFixture f;
        f.standIn(tool, stub.toUtf8());
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.download(releaseOf(f.record(zip)), false);
        QTRY_VERIFY(!update.staged().isEmpty());
        // Installing at the quit also uses the script but doesn't reopen the program, so nothing
        // runs beside it while the results are read.
        update.installOnQuit();
        f.update.reset();
        const QString status = f.setup.stateDir + "/update-status";
        // The status file holds the build that failed on its first line and the reason on its
        // second; the next start reads its report from there.
        QTRY_COMPARE(EngineSigning::readAll(status), "101\n" + logged.toUtf8() + "\n");
        // The status is written before the failed copy is cleared away.
        const QString log = QString::fromUtf8(EngineSigning::readAll(f.setup.stateDir + "/OrvoOS Update.log"));
        QCOMPARE(log.count('\n'), 1);
        QVERIFY2(log.endsWith(": " + logged + " (" + f.setup.installDir + ")\n"), qPrintable(log));
        if (bothKept) {
            QCOMPARE(EngineSigning::readAll(f.setup.installDir + ".previous/program"), QByteArray("old 100"));
            QCOMPARE(EngineSigning::readAll(f.setup.installDir + ".new/program"), QByteArray("new 101"));
        } else {
            // The old version is back before the status is written, so it can be read at once.
            // Only the removal of the .new copy may come later.
            QCOMPARE(f.installedProgram(), QByteArray("old 100"));
            QTRY_VERIFY(!QFileInfo::exists(f.setup.installDir + ".new"));
        }

        // A start while the script still ends leaves the updates folder to it.
        QTRY_VERIFY(SoftwareUpdateStandIn::free(f.setup.updatesDir + "/running.lock"));
        // A second fixture plays the next start of the program: it shares the state and updates
        // folders but has its own server, clock and installed folder.
        SoftwareUpdateFixture next;
        next.setup.stateDir = f.setup.stateDir;
        next.setup.updatesDir = f.setup.updatesDir;
        next.server.route("GET", "/api/updates", Answer{503});
        SoftwareUpdate &restarted = next.make();
        restarted.start();
        // The clock has not moved yet, so no check has run; the failure comes from the status file
        // alone.
        QTRY_COMPARE(restarted.phase(), SoftwareUpdate::Phase::failed);
        // The status file is used up by this start, so a later one doesn't take it for a new
        // failure.
        QVERIFY(!QFileInfo::exists(status));
        // The leftover attempt is cleaned at start; a background check that comes to nothing
        // keeps the report.
        QTRY_VERIFY(next.attempts().isEmpty());
        // The check after the start delay gets a 503. For a background check that would normally
        // end in idle, but here it must not wipe out the report.
        next.clock.advance(SoftwareUpdate::kStartDelayMs);
        QTRY_COMPARE(next.server.requestsTo("GET", "/api/updates").size(), 1);
        QTRY_COMPARE(restarted.phase(), SoftwareUpdate::Phase::failed);
    }

    // A build whose install failed is not fetched again by itself: the old version, started again,
    // tells of the failure in Software Update and neither fetches the build nor restarts for it,
    // however often it checks; the user may still ask for it.
    void aBuildThatFailedToInstallIsNotFetchedAgainByItself()
    {
        SoftwareUpdateFixture f;
        f.standIn("cp", "echo 'Read-only file system' >&2; exit 1");
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.check(false);
        QTRY_COMPARE(update.restartIn(), std::optional<int>(10));
        f.clock.advance(10000);
        QCOMPARE(f.quits, 1);
        f.update.reset();
        // The status is awaited before the lock: a script that has not got going leaves the lock
        // free as well, and the probe would then say yes too early.
        QTRY_VERIFY(QFileInfo::exists(f.setup.stateDir + "/update-status"));
        QTRY_VERIFY(SoftwareUpdateStandIn::free(f.setup.updatesDir + "/running.lock"));

        const QString told = QStringLiteral("The update couldn’t be installed. Your current version was kept.");
        // The service is made anew in the same fixture, so the server's request counts and the
        // quits go on from the first run.
        SoftwareUpdate &restarted = f.make();
        restarted.start();
        QTRY_COMPARE(restarted.phase(), SoftwareUpdate::Phase::failed);
        // The first step sets off the check after the start, the second the daily one. The failed
        // build must be turned down both times, not just once.
        for (const qint64 wait : {SoftwareUpdate::kStartDelayMs, SoftwareUpdate::kDailyMs}) {
            f.clock.advance(wait);
            // The clock starts the check inside advance(), so checking can be compared directly.
            // This also makes sure that the failed phase seen next is a fresh result and not the
            // one from before.
            QCOMPARE(restarted.phase(), SoftwareUpdate::Phase::checking);
            QTRY_VERIFY(restarted.phase() != SoftwareUpdate::Phase::checking);
            QCOMPARE(restarted.phase(), SoftwareUpdate::Phase::failed);
            QCOMPARE(restarted.failureMessage(), told);
        }
        // One request came from the first service and two from the restarted one, 3 in all, while
        // the archive was fetched just once, before the failed swap.
        QCOMPARE(f.server.requestsTo("GET", "/api/updates").size(), 3);
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        QCOMPARE(restarted.restartIn(), std::nullopt);
        QVERIFY(!f.alert.isShown());
        QCOMPARE(f.quits, 1);

        // A check the user asks for lifts the refusal: the same build is offered in the alert
        // again.
        restarted.check(true);
        QTRY_VERIFY(f.alert.isShown());
        QCOMPARE(restarted.phase(), SoftwareUpdate::Phase::available);
    }

    void aFolderTheUserCantReplaceFetchesNothing_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("the background check") << false;
        QTest::newRow("the user's install") << true;
    }

    // A system-wide install the user can't change is never fetched for, so it never restarts into a
    // swap that must fail; Software Update says why.
    void aFolderTheUserCantReplaceFetchesNothing()
    {
        QFETCH(bool, asked);
        SoftwareUpdateFixture f;
        QStringList folders;
        // The question about the folder is answered with no and its argument is kept, so the test
        // can tell which folder was asked about and how often.
        f.setup.canReplace = [&folders](const QString &folder) {
            folders << folder;
            return false;
        };
        const QByteArray zip = f.archive();
        f.serve(f.record(zip), zip);
        SoftwareUpdate &update = f.make();
        update.check(asked);
        if (asked) {
            QTRY_VERIFY(f.alert.isShown());
            f.alert.answer(UpdateAlert::Choice::install, true);
        }
        // The phase available is passed on the way, when the offer is found, so it is left out of
        // the condition and the wait ends only at the final result.
        QTRY_VERIFY(f.settled() && update.phase() != SoftwareUpdate::Phase::available);
        QCOMPARE(update.phase(), SoftwareUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), "The update can’t be installed because you don’t have permission to replace “"
                                              + f.setup.installDir + "”.");
        // Exactly one question, about the install folder, is expected, whether the download came
        // from the background or from the user.
        QCOMPARE(folders, QStringList{f.setup.installDir});
        QCOMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 0);
        QVERIFY(update.staged().isEmpty());
        QCOMPARE(update.restartIn(), std::nullopt);
        QCOMPARE(f.quits, 0);
        QTRY_VERIFY(f.attempts().isEmpty());
    }

    // The user must be able to add and rename entries in the folder that holds the install; root
    // plays another user for the check, since its own writes pass every mode.
    void canReplaceAsksTheFolderHoldingTheInstall()
    {
        QTemporaryDir dir;
        // A temporary folder is open to its owner alone. Others must be able to pass through it,
        // or the second user would be refused at this level and the "open" case would fail for the
        // wrong reason.
        QVERIFY(QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QDir().mkpath(dir.filePath("open/OrvoOS")) && QDir().mkpath(dir.filePath("closed/OrvoOS")));
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther;
        // Both parents hold an OrvoOS folder and differ only in their own write permission.
        // Renaming an entry changes the folder that holds it, so that is the one that decides.
        QVERIFY(QFile(dir.filePath("open")).setPermissions(readOnly | QFile::WriteOwner | QFile::WriteGroup
                                                           | QFile::WriteOther));
        QVERIFY(QFile(dir.filePath("closed")).setPermissions(readOnly));
        // Root looks as "nobody" (65534), which owns none of it.
        const bool root = ::geteuid() == 0;
        // Only the effective user changes; the real one stays root, which is what allows the
        // switch back below.
        if (root)
            QCOMPARE(::seteuid(65534), 0);
        // The answers are stored and checked later, because a failed QVERIFY leaves the function
        // at once and would keep the rest of the run under the other user.
        const bool open = UpdateSwap::canReplace(dir.filePath("open/OrvoOS"));
        const bool closed = UpdateSwap::canReplace(dir.filePath("closed/OrvoOS"));
        // Here the folder that should hold the install doesn't exist, which has to count as not
        // replaceable.
        const bool missing = UpdateSwap::canReplace(dir.filePath("missing/OrvoOS"));
        if (root)
            QCOMPARE(::seteuid(0), 0);
        // Write permission is given back so that the temporary folder can remove what lies inside
        // when it is destroyed.
        QFile(dir.filePath("closed")).setPermissions(readOnly | QFile::WriteOwner);
        QVERIFY(open);
        QVERIFY(!closed);
        QVERIFY(!missing);
    }
};

// The .moc include after this line is needed because a class with Q_OBJECT is declared in a source
// file; without it the meta-object code would be missing at link time.
ORVO_TEST_MAIN(SoftwareUpdateTest)
#include "tst_softwareupdate.moc"
