// The store in the running system, driven with the mouse and keys: its pages, and the Updates
// page checking for and installing an engine release from a loopback feed.

#include "CChromium/ExplorerUpdate.h"
#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/Store/AppStore.h"
#include "Model/SystemState/PageRequests.h"

#include "../unit/EngineReleases.h"
#include "../unit/EngineSigning.h"
#include "LoopbackHttpServer.h"
#include "RunningSystem.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace EngineReleases;

// All the tests share one running system and run in the order declared. The first opens the store
// window that the others click in, tests that bring another app forward open the store again at
// their end, and the last one turns the system off, so a new test belongs before it.
class StoreSceneTest : public QObject
{
    Q_OBJECT

    RunningSystem s;

    // An updater over its own feed, with engine 1.0 (1) running, handed to the store.
    struct StoreFeed
    {
        // The key, the folder and the server are declared before the updater that is built from
        // them, and so are destroyed after it.
        EngineSigning::Key key;
        QTemporaryDir dir;
        // Served over https, so initTestCase() has to trust the test authority before a feed is
        // asked.
        LoopbackHttpServer feed{LoopbackHttpServer::Scheme::https};
        std::unique_ptr<ExplorerUpdate> update;

        // The updater and the store are given the same frameworks and the same build, 1, so both
        // take 1.0 (1) for the running engine. The updater also gets the public half of the key
        // that signs the test's archive.
        explicit StoreFeed(AppStore &store)
        {
            update = std::make_unique<ExplorerUpdate>(ExplorerUpdate::Setup{
                feed.url("/api/"), dir.filePath(QStringLiteral("engines")), QStringLiteral(ORVO_FAKE_FRAMEWORKS), 1,
                key.publicKey()});
            store.setEngine(update.get(), ExplorerRuntime{QStringLiteral(ORVO_FAKE_FRAMEWORKS), 1, QStringLiteral("1.0")});
        }
        // The check requests the feed has received so far; tests count them to tell whether a
        // click asked the server again.
        QList<LoopbackHttpServer::Request> checks() const
        {
            return feed.requestsTo("GET", "/api/app-updates/explorer");
        }
    };

    PageRequests &pages() { return s.system().pages(); }
    AppStore &store() { return s.services.root().store(); }

    // Skips hidden items of the same name and gives null when none is visible, which tests also
    // use to show that a page is gone.
    QQuickItem *visibleNamed(const QString &name) const
    {
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), name)) {
            if (item->isVisible())
                return item;
        }
        return nullptr;
    }

    // Sidebar rows share one object name, so the row is picked by the title of the item it
    // carries.
    QQuickItem *sidebarRow(const QString &title) const
    {
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("sidebarRow"))) {
            if (item->isVisible() && item->property("item").value<SidebarItem>().title == title)
                return item;
        }
        return nullptr;
    }

    // A missing item reads as empty text, so a test can wait on the text while the page is still
    // being built.
    QString text(const char *name) const
    {
        QQuickItem *item = visibleNamed(QLatin1String(name));
        return item ? item->property("text").toString() : QString();
    }

    // The button keeps its label in title, not text, so text() can't read it.
    QString engineButton() const
    {
        QQuickItem *button = visibleNamed(QStringLiteral("storeEngineButton"));
        return button ? button->property("title").toString() : QString();
    }

    // Waits until the item rests, then clicks its centre. A check that fails in here marks the
    // test as failed but returns only from this helper, so the caller goes on with its next line.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(RunningSystem::settled(item));
        QTest::mouseClick(s.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Only asks for the page and waits for it, so the store window must be open already.
    void showUpdates()
    {
        pages().setStorePage(StorePage::updates);
        QTRY_VERIFY(visibleNamed(QStringLiteral("storeUpdates")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(LoopbackHttpServer::trustTestCA());
        QVERIFY(s.start());
    }

    // Another part chose Updates before the store opened: the store opens on it, its row selected.
    void opensOnThePageChosenBeforehand()
    {
        // Set while the store is still closed; the key press below is what opens it.
        pages().setStorePage(StorePage::updates);
        QTest::keyClick(s.window, Qt::Key_3, Qt::ControlModifier);
        QTRY_VERIFY(s.system().windows().isOpen(AppID::appStore));
        QTRY_VERIFY(visibleNamed(QStringLiteral("storeUpdates")));
        QVERIFY(sidebarRow(QStringLiteral("Updates"))->property("selected").toBool());
        QCOMPARE(visibleNamed(QStringLiteral("storeApplications")), nullptr);
    }

    void theSidebarSwitchesPages()
    {
        click(sidebarRow(QStringLiteral("Games")));
        // The click must change the shared page request as well as the view, since other parts
        // choose the store's page through it.
        QTRY_COMPARE(pages().storePage(), StorePage::games);
        QTRY_VERIFY(visibleNamed(QStringLiteral("storeGames")));
        QCOMPARE(visibleNamed(QStringLiteral("storeUpdates")), nullptr);

        click(sidebarRow(QStringLiteral("Developer")));
        QTRY_VERIFY(visibleNamed(QStringLiteral("storeDeveloper")));
        QCOMPARE(text("storeDeveloperSite"), QStringLiteral("Open calderwick.dev"));

        click(sidebarRow(QStringLiteral("Applications")));
        QTRY_VERIFY(visibleNamed(QStringLiteral("storeApplications")));
        QVERIFY(visibleNamed(QStringLiteral("storeAppRow_music")));
        QVERIFY(visibleNamed(QStringLiteral("storeAppRow_explorer")));
        QVERIFY(visibleNamed(QStringLiteral("storeAppRow_textEdit")));
        // Files must not be listed, although it is an app of the system like the three above.
        QCOMPARE(visibleNamed(QStringLiteral("storeAppRow_files")), nullptr);
    }

    void openStartsTheApp()
    {
        pages().setStorePage(StorePage::applications);
        click(visibleNamed(QStringLiteral("storeOpen_textEdit")));
        QTRY_VERIFY(s.system().windows().isOpen(AppID::textEdit));
        // Text Editor has come to the front, so the store is opened again for the clicks of the
        // next tests.
        s.system().windows().open(AppID::appStore);
    }

    void theSettingsLinkOpensSoftwareUpdate()
    {
        showUpdates();
        click(visibleNamed(QStringLiteral("storeSoftwareUpdate")));
        QTRY_VERIFY(s.system().windows().isOpen(AppID::settings));
        QTRY_COMPARE(pages().settingsPage(), SettingsPage::softwareUpdate);
        // Settings is in front now; the store is brought back for the tests that follow.
        s.system().windows().open(AppID::appStore);
    }

    // A failed check shows its message and the warning symbol, offers OPEN, and checks again.
    void aFailedCheckCanBeRepeated()
    {
        StoreFeed site(store());
        site.feed.route("GET", "/api/app-updates/explorer", LoopbackHttpServer::Answer{503});
        showUpdates();
        // The version is followed by the build in parentheses, both as StoreFeed gave them to the
        // store.
        QCOMPARE(text("storeEngineVersion"), QStringLiteral("Version 1.0 (1)"));
        QCOMPARE(engineButton(), QStringLiteral("OPEN"));
        click(visibleNamed(QStringLiteral("storeCheck")));
        QTRY_COMPARE(site.update->phase(), ExplorerUpdate::Phase::failed);
        QVERIFY(!site.update->failureMessage().isEmpty());
        QTRY_COMPARE(text("storeStatus"), site.update->failureMessage());
        QCOMPARE(visibleNamed(QStringLiteral("storeStatusSymbol"))->property("name").toString(),
                 QStringLiteral("exclamationmark.circle"));
        QCOMPARE(engineButton(), QStringLiteral("OPEN"));
        click(visibleNamed(QStringLiteral("storeCheck")));
        // Counts requests because the second check fails like the first, so the phase and the text
        // can't tell the two apart.
        QTRY_COMPARE(site.checks().size(), 2);
    }

    // Check finds build 2, Install Update downloads and installs it beside the running engine, and
    // Restart Now turns the system off to load it. A Check while one runs asks nothing more.
    void installingAnEngineRelease()
    {
        StoreFeed site(store());
        // Build 2 is packed and later signed with this feed's own key, the one whose public half
        // the updater holds.
        const QByteArray archive = zipArchive(engineFiles(2, QStringLiteral("2.0"), site.key));
        // The held answer keeps the check running, so its text can be read and Check can be
        // clicked a second time meanwhile.
        site.feed.route("GET", "/api/app-updates/explorer",
                        LoopbackHttpServer::Answer{.status = 200, .hold = true});
        site.feed.route("GET", "/api/app-updates/explorer/download", LoopbackHttpServer::Answer{200, archive});
        showUpdates();

        click(visibleNamed(QStringLiteral("storeCheck")));
        QTRY_COMPARE(site.checks().size(), 1);
        QTRY_COMPARE(text("storeStatus"), QStringLiteral("Checking for updates…"));
        click(visibleNamed(QStringLiteral("storeCheck")));
        // Releases the held request with the real feed, which names build 2 and carries the
        // signature of the archive's bytes.
        site.feed.release("GET", "/api/app-updates/explorer",
                          LoopbackHttpServer::Answer{200, feed(2, QStringLiteral("2.0"), archive, site.key.sign(archive))});
        QTRY_COMPARE(site.update->phase(), ExplorerUpdate::Phase::available);
        // Still one request, so the click made during the check was not sent on or kept for later.
        QCOMPARE(site.checks().size(), 1);
        QTRY_COMPARE(text("storeStatus"), QStringLiteral("Updates"));
        // While an update is on offer the row shows the offered version; once it is installed it
        // shows 1.0 (1) again, as that engine runs until the restart.
        QCOMPARE(text("storeEngineVersion"), QStringLiteral("Version 2.0 (2)"));
        QCOMPARE(engineButton(), QStringLiteral("Install Update"));
        QVERIFY(visibleNamed(QStringLiteral("storeEngineButton"))->property("prominent").toBool());

        click(visibleNamed(QStringLiteral("storeEngineButton")));
        QTRY_COMPARE(site.update->phase(), ExplorerUpdate::Phase::pendingRestart);
        QTRY_COMPARE(text("storeStatus"), QStringLiteral("Installed"));
        QCOMPARE(visibleNamed(QStringLiteral("storeStatusSymbol"))->property("name").toString(),
                 QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(engineButton(), QStringLiteral("Restart Now"));
        QCOMPARE(text("storeEngineVersion"), QStringLiteral("Version 1.0 (1)"));
        // The release is unpacked into a folder named after its build, 2, inside the engines
        // folder given to the updater.
        QVERIFY(QFileInfo::exists(site.dir.filePath(QStringLiteral("engines/2/Frameworks/libWebdeck.so"))));

        int relaunches = 0;
        // Set before the click, so the restart adds to a counter here; the second action does
        // nothing.
        s.system().setPowerActions([&relaunches] { ++relaunches; }, [] {});
        click(visibleNamed(QStringLiteral("storeEngineButton")));
        // The system must reach off, with the store's window closed, and ask for exactly one
        // relaunch.
        QTRY_COMPARE(s.system().phase(), SystemState::Phase::off);
        QVERIFY(!s.system().windows().isOpen(AppID::appStore));
        QTRY_COMPARE(relaunches, 1);
    }
};

ORVO_TEST_MAIN(StoreSceneTest)
#include "tst_store_scene.moc"
