/*
 * Tests how the browser picks, checks, opens, starts and ends its web engine, with a fake engine
 * library in place of the real one. A ChromiumRuntime is given a folder of installed builds, the
 * bundled frameworks and a public key; it names the build to run through running(), opens the
 * library on load() or start(), and turns to the bundled build, number 1 here, when an installed
 * one is refused. What one launch learns about a build is kept on disk for the next, so some tests
 * make runtimes in a row over the same folder. Start parameters are set before start().
 */
#include "CChromium/BridgedPage.h"
#include "CChromium/ChromiumLoader.h"
#include "CChromium/ChromiumRuntime.h"
#include "CChromium/ExplorerRuntime.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "EngineSigning.h"
#include "FakeWebdeck.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace EngineSigning;

namespace {

// The engine library's mappings in this process.
int libraryMappings()
{
    // Each mapped part of the library has a line of its own that ends in its path, so one opened
    // copy can count several times and just a rise between two counts means something. An
    // unreadable maps file gives -1 both times, and a test that expects a rise then fails.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("/libWebdeck.so\n")) : -1;
}

// The fake's page behind a page the bridge handed out.
FakePage *fakeBehind(ORVOChromiumPage *page)
{
    // Both casts are unchecked: the page has to come from a runtime's bridge, and the callers ask
    // after start(), when the fake page exists.
    return static_cast<FakePage *>(static_cast<BridgedPage *>(page)->enginePage());
}

FakeWebdeck *deckOf(const ChromiumRuntime &runtime)
{
    return static_cast<FakeWebdeck *>(runtime.engine());
}

} // namespace

class EngineInstallationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyAWellFormedPlistOfThisBuild_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("build");
        const QString arch = QSysInfo::buildCpuArchitecture();
        QTest::newRow("valid") << plist(12, "1.2") << 12;
        QTest::newRow("extra keys are ignored")
            << plist(3, "x").replace("<key>ABI</key>", "<key>Notes</key><array><string>a</string></array><key>ABI</key>") << 3;
        QTest::newRow("binary") << QByteArray("bplist00\x01\x02\x03", 11) << 0;
        // Well formed, with a version of 71680 characters, so its size alone rules it out.
        QTest::newRow("huge") << plist(4, QString(70 * 1024, QLatin1Char('v'))) << 0;
        // In this row and the two after it the plist is otherwise valid; one field differs from
        // what this program was built for.
        QTest::newRow("another interface") << plist(5, "1", arch, ORVOChromiumABI + 1) << 0;
        QTest::newRow("another architecture") << plist(5, "1", QStringLiteral("sparc")) << 0;
        QTest::newRow("another Qt") << plist(5, "1", arch, ORVOChromiumABI, QStringLiteral("5.15.2")) << 0;
        QTest::newRow("build zero") << plist(0, "1") << 0;
        // A build number has to be an integer element; the same digit in a string element does not
        // count.
        QTest::newRow("build as text") << plist(5, "1").replace("<integer>5</integer>", "<string>5</string>") << 0;
        QTest::newRow("no version") << plist(5, "1").replace("<key>Version</key><string>1</string>", "") << 0;
        QTest::newRow("an array at the top") << QByteArray("<plist><array><integer>1</integer></array></plist>") << 0;
        QTest::newRow("malformed") << plist(5, "1").left(80) << 0;
        QTest::newRow("garbage") << QByteArray(4096, '\xff') << 0;
    }

    void readsOnlyAWellFormedPlistOfThisBuild()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, build);
        QTemporaryDir dir;
        write(dir.filePath("ExplorerRuntime.plist"), content);
        const auto runtime = ExplorerRuntime::read(dir.path());
        QCOMPARE(runtime ? runtime->build : 0, build);
    }

    void installationsAreSortedAndOnlyPlainNumberedFoldersCount()
    {
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        installFake(engines, 12, key);
        installFake(engines, 7, key);
        // Build 20 lies outside the engines folder and is reached through a link made below, so as
        // the highest number it would come first if links counted.
        installFake(dir.filePath("elsewhere"), 20, key);
        installFake(engines, 15, key);
        // An empty StartFailed file in a build's folder takes it off the list.
        write(engines + "/15/StartFailed", {});
        // A folder whose plist names another build, names that are no numbers, a link.
        installFake(engines, 13, key);
        write(engines + "/13/Frameworks/ExplorerRuntime.plist", plist(11, "x"));
        QDir().mkpath(engines + "/notes/Frameworks");
        QDir().mkpath(engines + "/1.5/Frameworks");
        QVERIFY(QFile::link(dir.filePath("elsewhere/20"), engines + "/20"));
        const QString bundle = dir.filePath("bundle");
        // The bundle is handed over as the frameworks folder itself, and a plist is all it holds
        // here: listing reads plists and needs neither a library nor a key.
        write(bundle + "/ExplorerRuntime.plist", plist(12, "bundled"));

        const QList<ExplorerRuntime> found = ExplorerRuntime::installations(engines, bundle);
        QStringList order;
        for (const ExplorerRuntime &r : found)
            order << QStringLiteral("%1%2").arg(r.build).arg(r.installed ? "i" : "b");
        // Equal builds: the installed one first.
        QCOMPARE(order, (QStringList{"12i", "12b", "7i"}));
        // A missing engines folder leaves the bundle's.
        QCOMPARE(ExplorerRuntime::installations(dir.filePath("none"), bundle).size(), 1);
    }

    void anInstalledEngineLoadsOnlyWhenItVerifies_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("installedLoads");
        QTest::newRow("intact") << "" << true;
        QTest::newRow("library changed") << "library" << false;
        QTest::newRow("unlisted file") << "extra" << false;
        QTest::newRow("a link inside") << "link" << false;
        QTest::newRow("signed by another key") << "key" << false;
        QTest::newRow("manifest edited") << "manifest" << false;
        QTest::newRow("no signature") << "unsigned" << false;
    }

    void anInstalledEngineLoadsOnlyWhenItVerifies()
    {
        QFETCH(QString, tamper);
        QFETCH(bool, installedLoads);
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        const QString frameworks = installFake(engines, 5, key);
        if (tamper == "library") {
            QFile library(frameworks + "/libWebdeck.so");
            QVERIFY(library.open(QIODevice::Append));
            library.write("x");
        } else if (tamper == "extra") {
            write(frameworks + "/libextra.so", "code");
        } else if (tamper == "link") {
            QVERIFY(QFile::link("/etc/hostname", frameworks + "/hostname"));
        } else if (tamper == "key") {
            // Signs again with a fresh key, so manifest and signature agree with each other but
            // not with the key the runtime is given.
            signFolder(frameworks, Key());
        } else if (tamper == "manifest") {
            QByteArray manifest = readAll(frameworks + "/" + EngineManifest::manifestName);
            // Extra blanks leave the listed files alone and change just the manifest's own bytes,
            // which the kept signature no longer covers.
            write(frameworks + "/" + EngineManifest::manifestName, manifest.replace("{", "{ "));
        } else if (tamper == "unsigned") {
            QFile::remove(frameworks + "/" + EngineManifest::signatureName);
        }
        ChromiumRuntime runtime({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QVERIFY(runtime.bridge());
        QVERIFY(runtime.running());
        QCOMPARE(runtime.running()->installed, installedLoads);
        QCOMPARE(runtime.running()->build, installedLoads ? 5 : 1);
    }

    void aLibraryWithoutTheExportIsPassedOver()
    {
        Key key;
        QTemporaryDir dir;
        const QString frameworks = dir.filePath("engines/9/Frameworks");
        QDir().mkpath(frameworks);
        QVERIFY(QFile::copy(QStringLiteral(ORVO_FAKE_NO_EXPORT "/libWebdeck.so"), frameworks + "/libWebdeck.so"));
        write(frameworks + "/ExplorerRuntime.plist", plist(9, "broken"));
        // The signature is made last, over a library that lacks the export, so the build passes
        // the check and is given up when its library is opened.
        signFolder(frameworks, key);
        // Opening the folder directly gives a null answer; through a runtime the same folder leads
        // on to the bundled build.
        QVERIFY(!ORVOLoadChromium(frameworks));
        ChromiumRuntime runtime({dir.filePath("engines"), QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QVERIFY(runtime.load());
        QCOMPARE(runtime.running()->build, 1);
    }

    void theLibraryOpensOnlyWhenTheEngineStarts_data()
    {
        QTest::addColumn<QString>("session");
        QTest::newRow("ordinary window") << QString();
        QTest::newRow("private window") << QStringLiteral("3f0c7a52-9d1e-4b8a-a6b0-0c3e2d9f1a47");
    }

    void theLibraryOpensOnlyWhenTheEngineStarts()
    {
        QFETCH(QString, session);
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        installFake(engines, 4, key);
        // The tests run in one process and may leave libraries mapped, so the count taken here is
        // the baseline rather than zero.
        const int mappedBefore = libraryMappings();
        ChromiumRuntime runtime({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        // The build is named from the folder and its plist, with the library still closed.
        QCOMPARE(runtime.running()->build, 4);
        // Tabs get their pages before the library opens; what they are told waits for it.
        std::unique_ptr<ORVOChromiumPage> page(runtime.bridge()->makePageForPrivateSession(session));
        page->setZoom(1.5);
        page->setActive(false);
        page->loadURL(QUrl("https://example.org/"));
        // The view is handed out before the engine starts and has to stay the same object; on
        // start the engine's own item becomes its child.
        QQuickItem *view = page->view();
        QVERIFY(view);
        QCOMPARE(libraryMappings(), mappedBefore);

        runtime.setStartParameters(dir.filePath("profile"), [] { return QStringList{"en"}; });
        // Starting opens the library and replays what the page was told: zoom 1.5, inactive, one
        // load, and the session, which is empty for an ordinary window.
        QVERIFY(runtime.start());
        QVERIFY(libraryMappings() > mappedBefore);
        FakePage *fake = fakeBehind(page.get());
        QCOMPARE(fake->zoomFactor, 1.5);
        QVERIFY(!fake->active);
        QCOMPARE(fake->session, session);
        QCOMPARE(fake->loads, QList<QUrl>{QUrl("https://example.org/")});
        QCOMPARE(page->view(), view);
        QCOMPARE(fake->item.parentItem(), view);
    }

    void whatIsLoadedAndRunComesFromAVerifiedCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("installedLoads");
        QTest::newRow("intact") << "" << true;
        QTest::newRow("library changed after the check") << "library" << false;
        QTest::newRow("helper changed after the check") << "helper" << false;
        QTest::newRow("library made a link after the check") << "link" << false;
    }

    void whatIsLoadedAndRunComesFromAVerifiedCopy()
    {
        QFETCH(QString, change);
        QFETCH(bool, installedLoads);
        Key key;
        QTemporaryDir dir;
        const QString frameworks = installFake(dir.filePath("engines"), 5, key);
        const QByteArray helper = "#!/bin/sh\nexit 0\n";
        // installFake has signed the folder already, so a helper added now needs a second signing
        // or it would count as an unlisted file.
        write(frameworks + "/QtWebEngineProcess", helper);
        QFile(frameworks + "/QtWebEngineProcess").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        signFolder(frameworks, key);
        ChromiumRuntime runtime({dir.filePath("engines"), QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        // Asking for the build makes the runtime check the folder; the changes that follow come
        // between that check and load().
        QCOMPARE(runtime.running()->build, 5);

        if (change == "library") {
            QFile library(frameworks + "/libWebdeck.so");
            QVERIFY(library.open(QIODevice::Append));
            library.write("x");
        } else if (change == "helper") {
            // Owner write permission is given first because the helper was made read-only. The new
            // script has the same length as the old, so a check of sizes would not notice it.
            QFile::setPermissions(frameworks + "/QtWebEngineProcess", QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            write(frameworks + "/QtWebEngineProcess", "#!/bin/sh\nexit 1\n");
        } else if (change == "link") {
            // The link leads to the genuine library, byte for byte, so being a link is the sole
            // difference.
            QVERIFY(QFile::rename(frameworks + "/libWebdeck.so", dir.filePath("libWebdeck.so")));
            QVERIFY(QFile::link(dir.filePath("libWebdeck.so"), frameworks + "/libWebdeck.so"));
        }
        // load() checks what it copies once more, so a folder changed since the first check sends
        // it to build 1.
        QVERIFY(runtime.load());
        QCOMPARE(runtime.running()->build, installedLoads ? 5 : 1);
        if (!installedLoads)
            return;
        // Loaded, and run, from a private copy of what was checked.
        const QString copy = deckOf(runtime)->frameworks;
        QVERIFY2(copy.startsWith(AppPaths::cachesDir() + '/'), qPrintable(copy));
        QCOMPARE(readAll(copy + "/libWebdeck.so"), readAll(frameworks + "/libWebdeck.so"));
        QCOMPARE(readAll(copy + "/QtWebEngineProcess"), helper);
        QVERIFY(QFileInfo(copy + "/QtWebEngineProcess").isExecutable());
        // Neither group nor others may write to the folder of the copy, or the files could change
        // after the check.
        QCOMPARE(QFile::permissions(copy) & (QFileDevice::WriteGroup | QFileDevice::WriteOther), QFileDevice::Permissions());
    }

    // Launches in a row, each ending its start one way: with the program ended before the first
    // page, with a page finished, or with a quit. Only starts cut short three times running pass the
    // engine over: one alone may be a power cut or another part's crash.
    void anEngineWhoseStartsEndTheProgramIsPassedOver_data()
    {
        QTest::addColumn<QStringList>("ends");
        QTest::addColumn<int>("nextBuild");
        QTest::newRow("ended the program once") << QStringList{"cut"} << 6;
        QTest::newRow("ended the program three times running") << QStringList{"cut", "cut", "cut"} << 1;
        // Four cuts in total, but no more than two in a row, since the finished page starts the
        // count afresh.
        QTest::newRow("a page finished between") << QStringList{"cut", "cut", "page", "cut", "cut"} << 6;
        QTest::newRow("a page finished") << QStringList{"page"} << 6;
        QTest::newRow("quit before any page") << QStringList{"cut", "cut", "quit", "cut", "cut"} << 6;
    }

    void anEngineWhoseStartsEndTheProgramIsPassedOver()
    {
        QFETCH(QStringList, ends);
        QFETCH(int, nextBuild);
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        installFake(engines, 6, key);
        for (const QString &end : ends) {
            ChromiumRuntime runtime({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
            runtime.setStartParameters(dir.filePath("profile"), [] { return QStringList{"en"}; });
            std::unique_ptr<ORVOChromiumPage> page(runtime.bridge()->makePageForPrivateSession(QString()));
            QVERIFY(runtime.start());
            // Holds in the third launch of three cuts too: two cuts do not rule the build out, and
            // the launch after the third is the first to pass it over.
            QCOMPARE(runtime.running()->build, 6);
            // A cut has no branch: the runtime goes out of scope with a start that neither a page
            // nor a shutdown has closed.
            if (end == "page")
                fakeBehind(page.get())->navigate(QUrl("https://example.org/"), "A");
            else if (end == "quit")
                runtime.shutdown({});
        }
        ChromiumRuntime next({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QCOMPARE(next.running()->build, nextBuild);
    }

    void anEngineThatFailsToStartIsPassedOverFromTheNextLaunch()
    {
        Key key;
        QTemporaryDir dir;
        const QString engines = dir.filePath("engines");
        installFake(engines, 6, key);
        {
            ChromiumRuntime runtime({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
            QVERIFY(runtime.load());
            QCOMPARE(runtime.running()->build, 6);
            FakeWebdeck *deck = deckOf(runtime);
            // A start that answers false is held against the build at once, unlike one that is cut
            // short, which has to happen three times running.
            deck->startAnswer = false;
            deck->starts = 0;
            runtime.setStartParameters(dir.filePath("profile"), [] { return QStringList{"de-DE", "en"}; });
            QVERIFY(!runtime.start());
            // Asked once per process: a second load answers the first result.
            QVERIFY(!runtime.start());
            QCOMPARE(deck->starts, 1);
            QCOMPARE(deck->startedLanguages, QStringLiteral("de-DE,en"));
        }
        ChromiumRuntime next({engines, QStringLiteral(ORVO_FAKE_FRAMEWORKS), key.publicKey()});
        QCOMPARE(next.running()->build, 1);
        QVERIFY(!next.running()->installed);
    }

    void startsOnceAndShutsDownOnlyWhatStarted()
    {
        QTemporaryDir dir;
        // No engines folder and no key: the bundled frameworks still load, as the key concerns
        // installed builds.
        ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_FAKE_FRAMEWORKS), QByteArray()});
        QVERIFY(runtime.load());
        FakeWebdeck *deck = deckOf(runtime);
        // The fake may keep values from earlier tests in this process, so the answer and the
        // counters are set here.
        deck->startAnswer = true;
        deck->starts = 0;
        deck->shutdowns = 0;
        int completions = 0;
        // Quit before any page loaded: nothing started, so the quit goes on at once.
        runtime.shutdown([&] { ++completions; });
        QCOMPARE(completions, 1);
        QCOMPARE(deck->shutdowns, 0);
        runtime.setStartParameters(dir.filePath("profile"), [] { return QStringList{"en"}; });
        // The earlier shutdown found nothing running and so does not prevent a start now; the
        // second call reports the first result and the engine's start count stays at 1.
        QVERIFY(runtime.start());
        QVERIFY(runtime.start());
        QCOMPARE(deck->starts, 1);
        QVERIFY(QFileInfo(dir.filePath("profile")).isDir());
        runtime.shutdown([&] { ++completions; });
        QCOMPARE(deck->shutdowns, 1);
        QCOMPARE(completions, 2);
    }

    void quitWaitsForTheEngineButNotForever()
    {
        QTemporaryDir dir;
        ManualClock clock;
        ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_FAKE_FRAMEWORKS), QByteArray()});
        QVERIFY(runtime.load());
        FakeWebdeck *deck = deckOf(runtime);
        deck->startAnswer = true;
        // The fake keeps the completion instead of calling it, as an engine that hangs would.
        deck->holdShutdown = true;
        runtime.setStartParameters(dir.filePath("profile"), [] { return QStringList{"en"}; });
        QVERIFY(runtime.start());
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        AppLifecycle lifecycle(clock, defaults);
        int exits = 0;
        lifecycle.setExit([&] { ++exits; });
        lifecycle.setEngineShutdown([&](AppLifecycle::Completion done) { runtime.shutdown(std::move(done)); });
        lifecycle.requestQuit();
        // One millisecond before the limit the program still waits; the last millisecond ends it
        // without the engine's answer.
        clock.advance(AppLifecycle::engineShutdownLimitMs - 1);
        QCOMPARE(exits, 0);
        clock.advance(1);
        QCOMPARE(exits, 1);
        // The engine's late answer changes nothing.
        deck->heldShutdown();
        QCOMPARE(exits, 1);
        // Put back because the fake may be shared with tests that follow.
        deck->holdShutdown = false;
    }

    void theEnginesSwitchesNeverReachIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("none") << QStringList{"OrvoOS", "-style", "x"} << QStringList{"OrvoOS", "-style", "x"};
        QTest::newRow("engine switches") << QStringList{"OrvoOS", "--webEngineArgs", "--remote-debugging-port=9222"}
                                         << QStringList{"OrvoOS"};
        // Everything from the marker on goes, so -b is lost although it is not an engine switch.
        QTest::newRow("after ours") << QStringList{"OrvoOS", "-a", "--webEngineArgs", "--x", "-b"} << QStringList{"OrvoOS", "-a"};
    }

    void theEnginesSwitchesNeverReachIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, kept);
        QList<QByteArray> storage;
        // argv points into these byte arrays, so storage is filled first and outlives the call.
        for (const QString &a : arguments)
            storage << a.toUtf8();
        QList<char *> argv;
        for (QByteArray &a : storage)
            argv << a.data();
        argv << nullptr;
        int argc = int(arguments.size());
        ChromiumRuntime::stripEngineArguments(argc, argv.data());
        QStringList left;
        for (int i = 0; i < argc; ++i)
            left << QString::fromUtf8(argv[i]);
        QCOMPARE(left, kept);
        // argc is lowered by the call, and argv keeps its closing null pointer at the new end, as
        // C programs expect.
        QVERIFY(!argv[argc]);
    }
};

ORVO_TEST_MAIN(EngineInstallationsTest)
#include "tst_engineinstallations.moc"
