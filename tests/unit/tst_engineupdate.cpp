/*
 * Tests the update of the web engine against a local HTTPS server that plays both the feed and the
 * archive download. check() asks the feed and ends as current, available, failed or
 * pendingRestart; install() then fetches the offered zip, checks it against the feed and the key,
 * and puts it in the engines folder, where a ChromiumRuntime made afterwards finds it. Answers
 * arrive through the event loop, so the tests wait for the phase to change. A Site holds what the
 * server sends, and folder listings show what an install leaves behind.
 */
#include "CChromium/ChromiumRuntime.h"
#include "CChromium/ExplorerRuntime.h"
#include "CChromium/ExplorerUpdate.h"

#include "EngineReleases.h"
#include "EngineSigning.h"
#include "FullDisk.h"
#include "LoopbackHttpServer.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>

using namespace EngineSigning;
using namespace EngineReleases;

class EngineUpdateTest : public QObject
{
    Q_OBJECT

private:
    struct Site
    {
        QByteArray feedBody;
        QByteArray archive;
        int feedStatus = 200;
        // Where the feed or the archive request is sent on instead.
        QByteArray feedRedirect;
        QByteArray archiveRedirect;
    };

    // The update feed on 127.0.0.1 over TLS, signed by the test's CA.
    std::unique_ptr<LoopbackHttpServer> serve(Site &site)
    {
        auto server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Scheme::https);
        // The site is captured by reference: a test can change the answers after the server is up,
        // and the Site has to outlive it. The tests see to that by declaring the Site first.
        server->fallback([&site](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer response;
            // The download path begins with the feed's path, so it is the one tested for; any
            // other request gets the feed.
            const bool download = request.path.startsWith("/api/app-updates/explorer/download");
            const QByteArray redirect = download ? site.archiveRedirect : site.feedRedirect;
            if (!redirect.isEmpty()) {
                response.status = 302;
                response.location = redirect;
                return response;
            }
            if (download) {
                response.body = site.archive;
            } else {
                response.status = site.feedStatus;
                response.body = site.feedBody;
            }
            return response;
        });
        return server;
    }

    static ExplorerUpdate::Setup setup(const LoopbackHttpServer &server, const QString &engines, const Key &key,
                                       std::optional<int> running = 1)
    {
        return {QUrl(server.origin() + "/api/"), engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), running, key.publicKey()};
    }

    // A feed offering engine 2.0 (2), signed with the key.
    static Site offering(const Key &key)
    {
        Site site;
        // The key signs twice: the manifest inside the engine's files, and the zip as a whole for
        // the feed. The refusal tests below can break one of the two while the other stays good.
        site.archive = zipArchive(engineFiles(2, "2.0", key));
        site.feedBody = feed(2, "2.0", site.archive, key.sign(site.archive));
        return site;
    }

    static QStringList leftovers(const QString &engines)
    {
        // Hidden entries count too, so a half-unpacked folder could not go unnoticed; a folder
        // that does not exist gives an empty list.
        return QDir(engines).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The temporary folder, where the archive is written, moved to a folder of the test's own.
    struct TemporaryFolder
    {
        explicit TemporaryFolder(const QString &path)
            : path(path)
            , before(qgetenv("TMPDIR"))
        {
            // TMPDIR holds for the whole process, so the object has to live until the update is
            // done with its archive. The folder is made first, since nothing could be written to a
            // missing one.
            QDir().mkpath(path);
            qputenv("TMPDIR", QFile::encodeName(path));
        }
        ~TemporaryFolder()
        {
            // A null value means the variable was not set at all, so it is removed rather than
            // left empty.
            if (before.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", before);
        }
        QString path;
        QByteArray before;
    };

private Q_SLOTS:
    // Has to come before the first request, as the server's certificate is signed by a test
    // authority that is otherwise unknown.
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    void anOfferedBuildInstallsAndLoadsAtTheNextStart()
    {
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        Site site = offering(key);
        auto server = serve(site);
        const TemporaryFolder temporary(dir.filePath("tmp"));
        ExplorerUpdate update(setup(*server, engines, key));
        update.check();
        QCOMPARE(update.phase(), ExplorerUpdate::Phase::checking);
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::available);
        QCOMPARE(update.availableBuild(), 2);
        // The feed was asked with the installed build, and nothing else.
        QCOMPARE(server->log().last().target, "/api/app-updates/explorer?architecture=" + QSysInfo::buildCpuArchitecture().toLatin1() + "&abi=" + QByteArray::number(ORVOChromiumABI) + "&build=1");
        update.install();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::pendingRestart);
        // The folder named after the build is the sole entry, so no working folder of the install
        // remains.
        QCOMPARE(leftovers(engines), QStringList{"2"});
        // The archive stays only until it is installed.
        QCOMPARE(leftovers(temporary.path), QStringList());
        ChromiumRuntime next({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QCOMPARE(next.running()->build, 2);
        QVERIFY(next.running()->installed);
        // Until the next launch the same answer stays.
        update.check();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::pendingRestart);
    }

    // An engines folder under a home reached through a link installs as any other.
    void anEnginesFolderThroughALinkInstalls()
    {
        Key key;
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("real-home")));
        // The link lies above the engines folder. A link among an archive's entries is refused,
        // while one on the way to the folder must not be.
        QVERIFY(QFile::link(dir.filePath("real-home"), dir.filePath("home")));
        const QString engines = dir.filePath("home/engines");
        Site site = offering(key);
        auto server = serve(site);
        ExplorerUpdate update(setup(*server, engines, key));
        update.check();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::available);
        update.install();
        QTRY_COMPARE_WITH_TIMEOUT(update.phase(), ExplorerUpdate::Phase::pendingRestart, OrvoTest::kWaitMs);
        const QList<ExplorerRuntime> found = ExplorerRuntime::installations(engines, QString());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().build, 2);
    }

    void checkingAnswersCurrentOrFailure_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("redirectElsewhere");
        QTest::addColumn<int>("phase");
        QTest::newRow("no release") << QByteArray(R"({"release":null})") << 200 << false << int(ExplorerUpdate::Phase::current);
        QTest::newRow("release absent") << QByteArray("{}") << 200 << false << int(ExplorerUpdate::Phase::current);
        // Build 1 equals the running one, so the answer is current although digest and signature
        // are worthless; those matter once a build is newer.
        QTest::newRow("not newer") << QByteArray(R"({"release":{"build":1,"version":"1","size":3,"sha256":"00","signature":""}})")
                                   << 200 << false << int(ExplorerUpdate::Phase::current);
        QTest::newRow("server error") << QByteArray("{}") << 500 << false << int(ExplorerUpdate::Phase::failed);
        QTest::newRow("undecodable") << QByteArray("<html>") << 200 << false << int(ExplorerUpdate::Phase::failed);
        // Build 5 would be newer, but sha256 and signature are absent, and an incomplete offer is
        // a failure rather than no offer.
        QTest::newRow("a key missing") << QByteArray(R"({"release":{"build":5,"version":"5","size":3}})") << 200 << false
                                       << int(ExplorerUpdate::Phase::failed);
        QTest::newRow("redirect to another host") << QByteArray("{}") << 200 << true << int(ExplorerUpdate::Phase::failed);
    }

    void checkingAnswersCurrentOrFailure()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, redirectElsewhere);
        QFETCH(int, phase);
        Key key;
        QTemporaryDir dir;
        Site site;
        site.feedBody = body;
        site.feedStatus = status;
        auto server = serve(site);
        auto elsewhere = serve(site);
        if (redirectElsewhere)
            site.feedRedirect = elsewhere->origin("localhost") + "/api/app-updates/explorer";
        ExplorerUpdate update(setup(*server, dir.filePath("engines"), key));
        update.check();
        QTRY_VERIFY(update.phase() != ExplorerUpdate::Phase::checking);
        QCOMPARE(int(update.phase()), phase);
        if (update.phase() == ExplorerUpdate::Phase::failed)
            QCOMPARE(update.failureMessage(), QStringLiteral("Couldn’t check for updates. Check your internet connection."));
        QVERIFY(elsewhere->log().isEmpty());
    }

    // An update could never install without the maker's key to check it with: the feed isn't asked,
    // and the check says it couldn't be made rather than that all is up to date.
    void withoutAKeyTheCheckFailsUnasked()
    {
        Key key;
        QTemporaryDir dir;
        Site site = offering(key);
        auto server = serve(site);
        ExplorerUpdate::Setup noKey = setup(*server, dir.filePath("engines"), key);
        noKey.publicKey.clear();
        ExplorerUpdate update(noKey);
        update.check();
        // No waiting here: without a key check() fails before it returns, and install() in that
        // phase does nothing.
        QCOMPARE(update.phase(), ExplorerUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(),
                 QStringLiteral("Couldn’t check for updates. Check your internet connection."));
        update.install();
        QCOMPARE(update.phase(), ExplorerUpdate::Phase::failed);
        QVERIFY(server->log().isEmpty());
    }

    // An archive the disk has no room for is told as a full disk, not as a bad download, and
    // nothing is installed.
    void aFullDiskIsToldAsSuch()
    {
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        Site site = offering(key);
        auto server = serve(site);
        // Swaps just the step that opens the archive file; the offer, the zip and the key stay
        // good, so the error comes from the write.
        ExplorerUpdate::Setup full = setup(*server, engines, key);
        full.openArchive = openOnFullDisk;
        ExplorerUpdate update(full);
        update.check();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::available);
        update.install();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), QStringLiteral("The update can’t be downloaded because the disk is full."));
        QCOMPARE(update.lastInstallError(), EngineArchive::Error::diskFull);
        QCOMPARE(leftovers(engines), QStringList());
    }

    void aNewerInstalledBuildThanTheRunningOneIsPendingRestart()
    {
        Key key;
        QTemporaryDir dir;
        // Build 3 is on disk while build 1 runs. The feed is asked with 3, the newest installed
        // build, and although it offers nothing the phase says a restart is due.
        installFake(dir.filePath("engines"), 3, key);
        Site site;
        site.feedBody = "{}";
        auto server = serve(site);
        ExplorerUpdate update(setup(*server, dir.filePath("engines"), key, 1));
        update.check();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::pendingRestart);
        QVERIFY(server->log().last().target.endsWith("&build=3"));
    }

    void unsafeOrUntrustedArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("tampered after signing") << "tampered" << int(EngineArchive::Error::signature);
        QTest::newRow("signed by another key") << "wrong key" << int(EngineArchive::Error::signature);
        QTest::newRow("size differs from the feed") << "size" << int(EngineArchive::Error::size);
        QTest::newRow("digest in capitals") << "capitals" << int(EngineArchive::Error::digest);
        QTest::newRow("an entry climbing out") << "dotdot" << int(EngineArchive::Error::unsafeEntry);
        QTest::newRow("an absolute entry") << "absolute" << int(EngineArchive::Error::unsafeEntry);
        QTest::newRow("a link entry") << "link" << int(EngineArchive::Error::unsafeEntry);
        QTest::newRow("another version inside") << "version" << int(EngineArchive::Error::contents);
        QTest::newRow("manifest not the maker's") << "manifest" << int(EngineArchive::Error::manifest);
        QTest::newRow("archive from another host") << "redirect" << int(EngineArchive::Error::download);
        QTest::newRow("build already installed") << "exists" << int(EngineArchive::Error::exists);
    }

    void unsafeOrUntrustedArchivesAreRefused()
    {
        QFETCH(QString, fault);
        QFETCH(int, error);
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        QDir().mkpath(engines);
        Key other;
        // With the manifest fault the files are signed by the other key and the zip by the right
        // one, so the outer signature passes and the manifest inside is what fails.
        QList<ZipEntry> files = engineFiles(2, "2.0", fault == "manifest" ? other : key);
        // The first .. undoes Frameworks and the second leaves the folder being unpacked into.
        // Entries are added before the zip is made and signed, so signature, size and digest are
        // in order and the entry itself is what is refused.
        if (fault == "dotdot")
            files.append(ZipEntry{"Frameworks/../../escaped.txt", "x"});
        if (fault == "absolute")
            files.append(ZipEntry{dir.filePath("absolute.txt"), "x"});
        if (fault == "link")
            files.append(ZipEntry{"Frameworks/libevil.so", "/etc/hostname", "symlink"});
        if (fault == "version")
            files = engineFiles(2, "2.1", key);
        // Without a plist the folder is no installed engine, so build 2 is still offered and
        // install() meets the taken name.
        if (fault == "exists")
            QDir().mkpath(engines + "/2/Frameworks");
        Site site;
        site.archive = zipArchive(files);
        QByteArray signature = (fault == "wrong key" ? other : key).sign(site.archive);
        site.feedBody = feed(2, "2.0", site.archive, signature, fault == "size" ? 1 : 0);
        // toHex() gives small letters and the feed's digest is compared as written, so the same
        // digest in capitals does not match.
        if (fault == "capitals")
            site.feedBody = site.feedBody.replace(QCryptographicHash::hash(site.archive, QCryptographicHash::Sha256).toHex(),
                                                  QCryptographicHash::hash(site.archive, QCryptographicHash::Sha256).toHex().toUpper());
        auto server = serve(site);
        auto elsewhere = serve(site);
        if (fault == "redirect")
            site.archiveRedirect = elsewhere->origin("localhost") + "/api/app-updates/explorer/download";
        if (fault == "tampered") {
            // The archive changes, and with it the size and digest the feed gives; only the
            // signature stays the maker's.
            site.archive[site.archive.size() / 2] = char(site.archive[site.archive.size() / 2] ^ 0x55);
            site.feedBody = feed(2, "2.0", site.archive, signature);
        }
        // Taken before the install because the exists case starts with a folder named 2, while the
        // others start with none.
        const QStringList before = leftovers(engines);
        const TemporaryFolder temporary(dir.filePath("tmp"));
        ExplorerUpdate update(setup(*server, engines, key));
        update.check();
        // Each fault is still offered: check() reads the feed alone, and what is wrong with the
        // offer comes to light in install().
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::available);
        update.install();
        QTRY_COMPARE(update.phase(), ExplorerUpdate::Phase::failed);
        QCOMPARE(update.failureMessage(), QStringLiteral("The update couldn’t be installed"));
        QCOMPARE(int(update.lastInstallError()), error);
        QCOMPARE(leftovers(engines), before);
        // Waits, as the archive may be removed a little after the phase has changed.
        QTRY_COMPARE(leftovers(temporary.path), QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath("escaped.txt")));
        QVERIFY(!QFileInfo::exists(dir.filePath("absolute.txt")));
        // The working engine stays.
        ChromiumRuntime next({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QCOMPARE(next.running()->build, 1);
    }
};

ORVO_TEST_MAIN(EngineUpdateTest)
#include "tst_engineupdate.moc"
