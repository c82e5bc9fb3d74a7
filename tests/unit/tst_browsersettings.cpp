/*
 * Tests the models behind Explorer's settings: zoom titles, the choice of a download folder, the
 * address offered as homepage, and the clearing of browsing data. The pane tests use a fixture
 * that joins a browser world on a fake engine to a window system and a folder picker, then act as
 * the user by opening, focusing and closing windows. Tabs get their pages through the fake engine,
 * and the tests advance the world's clock by hand to let window changes take effect. The clearing
 * test does without the fixture and varies how the engine answers.
 */
#include "Apps/Explorer/Settings/GeneralPaneModel.h"
#include "Apps/Explorer/Settings/PrivacyClearing.h"
#include "Apps/Explorer/Settings/ZoomChoices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Platform/HostDisk.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"

#include "BrowserTesting.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QDir>
#include <QSignalSpy>

using namespace BrowserTesting;

namespace {

const WindowKey kExplorer = WindowKey::app(AppID::explorer);

// The General pane's model over Explorer's services on the fake engine, a system state and a
// file panel centre of its own.
struct BrowserSettingsFixture
{
    // Members are built from top to bottom and each uses ones above it: parts takes the world's
    // clock, system takes parts, and picker takes the windows of system. The pane is last, so it
    // is destroyed first, while the objects it was pointed at still exist.
    World world;
    SystemParts parts{world.clock};
    SystemState system{world.clock, parts.defaults, parts.localization, parts.confirm};
    FolderPickerCenter picker{system.windows(), parts.confirm, parts.defaults, std::make_shared<HostDisk>(),
        [] { return RegionalSettings(); }};
    GeneralPaneModel pane;

    BrowserSettingsFixture()
    {
        // Explorer's windows are registered with this system's window table, which openWindow()
        // below relies on to open a second Explorer window.
        system.windows().apps().registerWindows(AppID::explorer, world.services->windows());
        pane.setSystem(&system);
        pane.setMainExplorer(main());
        pane.setPrefs(&world.prefs());
        pane.setFolderPicker(&picker);
    }

    ExplorerModel *main() { return world.services->mainModel(); }
    WindowTable &windows() { return system.windows(); }

    // load() only asks for the page; the fake engine's navigate() then plays its arrival. Both are
    // needed for the tab to end up on the address with nothing pending. The address also serves as
    // the page title.
    static void show(BrowserTab &tab, const QString &address)
    {
        tab.load(QUrl(address));
        World::page(tab).navigate(QUrl(address), address);
    }

    // The tab is put on its page before the window opens, so the window has an address from its
    // first moment. The returned key lets a test focus or close that window.
    WindowKey openWindow(const QString &address)
    {
        ExplorerModel *model = world.services->newWindowModel(false);
        show(*model->currentTab(), address);
        return windows().apps().openWindow(AppID::explorer, {.model = model}).value();
    }
};

QString sandbox()
{
    return AppPaths::sandboxRoot().toLocalFile();
}

} // namespace

class BrowserSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomTitles_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("title");
        QTest::newRow("a choice") << 1.1 << "110%";
        QTest::newRow("actual size") << 1.0 << "100%";
        // 1.125 is 112.5 percent, exactly half way, and is shown as 113%. The value has an exact
        // binary form, so no rounding error can tip the result.
        QTest::newRow("half a percent rounds up") << 1.125 << "113%";
        QTest::newRow("stored, not a choice") << 0.333 << "33%";
    }
    void zoomTitles()
    {
        QFETCH(double, factor);
        QTEST(ZoomChoices::title(factor), "title");
    }

    void theZoomChoicesInOrder()
    {
        QStringList titles;
        for (const QVariant &factor : ZoomChoices::factors())
            titles << ZoomChoices::title(factor.toDouble());
        QCOMPARE(titles, QStringList({"75%", "85%", "100%", "110%", "125%", "150%", "175%", "200%"}));
    }

    // The folder was once stored by dropping as many characters as the disk's path has, so a
    // sibling folder whose name starts with the disk's stored a path it never named.
    void theDownloadFolderIsStoredRelativeToThePrivateDisk_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<std::optional<QString>>("stored");
        // An empty string and no value mean different things: the empty string is the disk itself,
        // a valid choice, while no value says the folder is outside and must not be stored.
        QTest::newRow("the disk itself") << "/data/HD" << std::optional<QString>(QString());
        QTest::newRow("a folder") << "/data/HD/Downloads" << std::optional<QString>("Downloads");
        // The closing slash is dropped, so the same folder is stored alike however the path was
        // written.
        QTest::newRow("two levels down") << "/data/HD/Music/Mixes/" << std::optional<QString>("Music/Mixes");
        // The ".." is resolved before the comparison. "/data/HD/Music/../Documents" becomes
        // "/data/HD/Documents" and is inside, while the "out through .." row becomes
        // "/data/Elsewhere" and is refused.
        QTest::newRow("through ..") << "/data/HD/Music/../Documents" << std::optional<QString>("Documents");
        QTest::newRow("a sibling sharing the name's start") << "/data/HDX/Downloads" << std::optional<QString>();
        QTest::newRow("the disk's parent") << "/data" << std::optional<QString>();
        QTest::newRow("out through ..") << "/data/HD/../Elsewhere" << std::optional<QString>();
        QTest::newRow("the host's root") << "/" << std::optional<QString>();
    }
    void theDownloadFolderIsStoredRelativeToThePrivateDisk()
    {
        QFETCH(QString, chosen);
        // The disk is passed with a closing slash, yet the first row, "/data/HD" without one, must
        // still count as the disk itself.
        QTEST(GeneralPaneModel::relativeFolder(QStringLiteral("/data/HD/"), chosen), "stored");
    }

    void theFolderPanelChoosesTheDownloadFolder()
    {
        BrowserSettingsFixture f;
        QVERIFY(QDir().mkpath(sandbox() + "/Downloads"));
        QVERIFY(QDir().mkpath(sandbox() + "/Music/Mixes"));
        // This folder really exists beside the disk, so when it is refused below the reason is
        // where it lies, not that it is missing.
        QVERIFY(QDir().mkpath(sandbox() + "X/Downloads"));
        QSignalSpy named(&f.pane, &GeneralPaneModel::downloadFolderNameChanged);

        f.pane.chooseDownloadFolder();
        QVERIFY(f.picker.request());
        const FolderPickerRequest &request = *f.picker.request();
        QCOMPARE(request.mode.kind, FolderPickerMode::Kind::folder);
        QCOMPARE(request.title, QStringLiteral("Choose a folder for downloads"));
        QCOMPARE(request.prompt, QStringLiteral("Select"));
        QCOMPARE(request.rememberKey, QStringLiteral("Choose a folder for downloads"));
        QVERIFY(!request.includeMac);
        // The panel opens at the folder now in use, which is the default "Downloads" because
        // nothing has been chosen yet.
        QCOMPARE(request.start, QUrl::fromLocalFile(sandbox() + "/Downloads"));
        // The panel answers with a full address. The setting keeps the path below the disk,
        // "Music/Mixes", while the pane shows only its last part, "Mixes".
        f.picker.finish(QList<QUrl>{QUrl::fromLocalFile(sandbox() + "/Music/Mixes")});
        QCOMPARE(f.world.prefs().downloadFolder(), QStringLiteral("Music/Mixes"));
        QCOMPARE(f.pane.downloadFolderName(), QStringLiteral("Mixes"));
        QCOMPARE(named.count(), 1);

        // Refused: outside the disk, though the path starts with the disk's.
        f.pane.chooseDownloadFolder();
        f.picker.finish(QList<QUrl>{QUrl::fromLocalFile(sandbox() + "X/Downloads")});
        QCOMPARE(f.world.prefs().downloadFolder(), QStringLiteral("Music/Mixes"));

        f.pane.chooseDownloadFolder();
        f.picker.cancel();
        QCOMPARE(f.world.prefs().downloadFolder(), QStringLiteral("Music/Mixes"));

        f.pane.chooseDownloadFolder();
        // Choosing the disk itself stores an empty path. An empty path has no last part to show,
        // so the pane gives the disk's title instead.
        f.picker.finish(QList<QUrl>{AppPaths::sandboxRoot()});
        QCOMPARE(f.world.prefs().downloadFolder(), QString());
        QCOMPARE(f.pane.downloadFolderName(), QStringLiteral("OrvoOS HD"));
    }

    void theCurrentAddressIsTheFrontExplorerWindowsPage()
    {
        BrowserSettingsFixture f;
        // The main window shows its start page: nothing to take.
        QCOMPARE(f.pane.currentAddress(), QString());

        BrowserSettingsFixture::show(*f.main()->currentTab(), QStringLiteral("https://example.org/main"));
        f.windows().open(AppID::explorer);
        f.world.clock.advance(0);
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/main"));

        const WindowKey other = f.openWindow(QStringLiteral("https://example.org/other"));
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/other"));
        // Neither the settings window nor another app's window counts.
        QSignalSpy changes(&f.pane, &GeneralPaneModel::currentAddressChanged);
        // Both windows open in front of Explorer's, yet the pane stays with the Explorer window
        // that was last in front and announces no change.
        f.windows().openExplorerSettings();
        f.windows().open(AppID::files);
        f.world.clock.advance(0);
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/other"));
        QCOMPARE(changes.count(), 0);

        f.windows().focus(kExplorer);
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/main"));
        // The new tab is on its start page, so the address becomes empty; stepping back to the tab
        // before it restores the address. The pane therefore has to follow the selected tab as
        // well as the window.
        f.main()->newTab();
        QCOMPARE(f.pane.currentAddress(), QString());
        f.main()->selectNext(-1);
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/main"));
        BrowserSettingsFixture::show(*f.main()->currentTab(), QStringLiteral("https://example.org/next"));
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/next"));

        // When the window whose page was shown closes, the pane must go over to the remaining
        // Explorer window and not keep the address of the closed one.
        f.windows().focus(other);
        f.windows().close(other);
        f.world.clock.advance(1000);
        QCOMPARE(f.pane.currentAddress(), QStringLiteral("https://example.org/next"));

        f.pane.setHomeToCurrentPage();
        QCOMPARE(f.world.prefs().homePage(), QStringLiteral("https://example.org/next"));
    }

    // Reading the address once made a tab in a window that had none, each time the pane was drawn.
    void readingTheCurrentAddressMakesNoTab()
    {
        BrowserSettingsFixture f;
        ExplorerModel &main = *f.main();
        // Takes away the window's only tab. A new pane is then built over the empty window, so its
        // first reading of the address happens with no tab there.
        main.tabsModel()->remove(0);
        QSignalSpy tabs(&main, &ExplorerModel::tabsChanged);
        GeneralPaneModel pane;
        pane.setSystem(&f.system);
        pane.setMainExplorer(&main);
        pane.setPrefs(&f.world.prefs());
        QCOMPARE(pane.currentAddress(), QString());
        QCOMPARE(main.tabCount(), 0);
        QCOMPARE(tabs.count(), 0);

        f.world.prefs().setHomePage(QStringLiteral("https://example.org/home"));
        // With no current address this does nothing. Writing the empty address would wipe the
        // homepage set on the line before.
        pane.setHomeToCurrentPage();
        QCOMPARE(f.world.prefs().homePage(), QStringLiteral("https://example.org/home"));
    }

    void editingFavoritesShowsTheStartPageInExplorersWindow()
    {
        BrowserSettingsFixture f;
        f.windows().open(AppID::explorer);
        f.world.clock.advance(1000);
        // The window starts out minimized and behind the settings window, so editFavorites() has
        // to restore it and also bring it to the front.
        f.windows().minimize(kExplorer);
        f.world.clock.advance(1000);
        f.windows().openExplorerSettings();

        f.pane.editFavorites();
        f.world.clock.advance(1000);
        QCOMPARE(f.windows().frontWindow(), kExplorer);
        QVERIFY(!f.windows().windowState(kExplorer)->isMinimized);
        QVERIFY(f.system.pages().explorerShowFavorites());
    }

    void clearingSaysWhatWasRemoved_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("removes");
        QTest::addColumn<QString>("outcome");
        // Only this row, with an engine that starts and removes its data, may report "cleared". In
        // the other three the history is still emptied, and the outcome must admit that nothing
        // more was.
        QTest::newRow("history and website data") << true << true << true << "cleared";
        QTest::newRow("no engine installed") << false << false << false << "historyOnly";
        QTest::newRow("the engine does not start") << true << false << false << "historyOnly";
        QTest::newRow("the old profile stays") << true << true << false << "historyOnly";
    }
    void clearingSaysWhatWasRemoved()
    {
        QFETCH(bool, engine);
        QFETCH(bool, starts);
        QFETCH(bool, removes);
        World world(engine);
        if (engine) {
            world.deck().startAnswer = starts;
            world.deck().clearAnswer = removes;
        }
        world.services->history().record(QUrl(QStringLiteral("https://example.org/")), QStringLiteral("Example"));
        PrivacyClearing clearing;
        clearing.setBrowser(world.services.get());
        // The fake engine's count may not start at zero, so the test compares the difference.
        const int clearsBefore = engine ? world.deck().clears : 0;

        clearing.clear();
        QCOMPARE(world.services->history().count(), 0);
        // The outcome comes on a later turn; meanwhile a second click does nothing.
        QVERIFY(clearing.clearing());
        QCOMPARE(clearing.outcomeRaw(), QStringLiteral("none"));
        // This second call comes while the first is still running. The difference of one checked
        // below proves that it did not reach the engine again.
        clearing.clear();
        // Runs the event loop until the outcome arrives; without that the later turn would never
        // come.
        QTRY_VERIFY(!clearing.clearing());
        QTEST(clearing.outcomeRaw(), "outcome");
        if (engine)
            QCOMPARE(world.deck().clears - clearsBefore, starts ? 1 : 0);
        if (engine)
            world.deck().clearAnswer = true;
    }
};

ORVO_TEST_MAIN(BrowserSettingsTest)
#include "tst_browsersettings.moc"
