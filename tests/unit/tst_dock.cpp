/*
 * Tests the Dock from its arithmetic up to its menus. The layout and Trash tests call functions on
 * plain values. The drag tests feed pointer positions to a controller, release, and move a manual
 * clock by exact milliseconds, so that the hold of 0.7 s and the glide of 0.18 s are checked to
 * the millisecond without real waiting. The menu tests build a menu from the system state, run a
 * row's action and read the effect back from that same state.
 */
#include "App/SystemServices.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Views/Dock/DockController.h"
#include "Views/Dock/DockLayout.h"
#include "Views/Dock/DockMenus.h"
#include "Views/Dock/DockTrashDrop.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TestServices.h"

namespace {

// Turns a menu into plain strings, so that one comparison covers titles, order, separators and
// which rows are off.
QStringList titles(const QList<MenuItem> &items)
{
    QStringList out;
    for (const MenuItem &item : items) {
        if (item.kind == MenuItem::Kind::separator)
            out.append(QStringLiteral("-"));
        else
            out.append(item.enabled ? item.title : item.title + QStringLiteral(" (off)"));
    }
    return out;
}

// The result points into the caller's list. When the menu is built inside the call, it lives only
// to the end of that statement, so the action has to be run there. Of two rows with one title the
// first is found.
const MenuItem *row(const QList<MenuItem> &items, const QString &title)
{
    for (const MenuItem &item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

// Only an address is made; no file is created for it.
QUrl privateFile(const QString &relative)
{
    return QUrl::fromLocalFile(AppPaths::sandboxRoot().toLocalFile() + u'/' + relative);
}

// A Dock on a 1280 x 800 screen with the default order, driven by a manual clock. Its six icons
// are centred at 466.5 ... 746.5 and their tops lie at 735, so a drag leaves the Dock above 683.
struct Dock
{
    Dock()
        : services(&clock)
        , controller(services.make<DockController>("DockController {}"))
    {
        // The height is 800 - 32.5, the same value that the geometry test passes to iconFrames().
        // With it the icon tops come out at 735.
        system().windows().desktopSizeChanged(QSizeF(1280, 767.5));
        controller->setSystem(&system());
    }

    SystemState &system() { return services.root().system(); }
    QList<AppID> order() { return system().preferences().dock()->dockOrder(); }
    // Takes the app out of the saved order only; its windows are left alone.
    void unpin(AppID app) { system().preferences().dock()->setDockOrder(DockLayout::unpinned(order(), app)); }
    // Sends the points one after another without moving the clock or releasing. A test that wants
    // the drag to end calls endDrag() itself.
    void drag(AppID app, QList<QPointF> points)
    {
        for (const QPointF &point : points)
            controller->moveDrag(AppIDs::rawValue(app), point.x(), point.y());
    }

    // The clock comes first because the services keep its address, and the controller last so that
    // it is destroyed before both.
    ManualClock clock;
    TestServices services;
    std::unique_ptr<DockController> controller;
};

} // namespace

using Apps = QList<AppID>;
Q_DECLARE_METATYPE(Apps)

class DockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometryOfTheDefaultDock()
    {
        // 12 + 6 × 46 + 5 × 10 for the icons, 10 + 1 + 10 around the divider, 46 for the Trash and
        // 12 at the end make 417.
        QCOMPARE(DockLayout::width(6, 46), 417.0);
        QCOMPARE(DockLayout::height(46), 66.0);
        const QList<double> centers = DockLayout::slotCenters(6, 46, 1280);
        // The Dock starts at (1280 - 417) / 2 = 431.5, so the first centre is 431.5 + 12 + 23 =
        // 466.5 and the next ones follow every 56 points. The seventh value is the Trash.
        QCOMPARE(centers, (QList<double>{466.5, 522.5, 578.5, 634.5, 690.5, 746.5, 813.5}));

        // The frames sit 1 point above the drawn icons and leave out the Trash.
        const QList<QRectF> frames = DockLayout::iconFrames(centers, 6, 46, 800 - 32.5);
        QCOMPARE(frames.size(), 6);
        QCOMPARE(frames.first(), QRectF(443.5, 800 - 8 - 11 - 46, 46, 46));
        QCOMPARE(frames.last().center().x(), 746.5);

        // In the Dock's own coordinates the first icon starts at the side inset and the Trash one
        // gap after the divider.
        const QList<double> own = DockLayout::slotCenters(6, 46, DockLayout::width(6, 46));
        // 23 is half an icon, so the centre less 23 is the icon's left edge.
        QCOMPARE(own.first() - 23, 12.0);
        QCOMPARE(DockLayout::dividerX(6, 46), 348.0);
        QCOMPARE(own.last() - 23, 348.0 + 1 + 10);
    }

    void dividerDragResizes_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("size");
        // The size changes by 0.6 for each point of the drag: 46 + 0.6 × 30 = 64.
        QTest::newRow("up enlarges") << 46.0 << -30.0 << 64.0;
        // 46 - 18 would be 28, which is raised to the minimum of 32.
        QTest::newRow("down shrinks to the minimum") << 46.0 << 30.0 << 32.0;
        QTest::newRow("capped at the maximum") << 88.0 << -50.0 << 88.0;
        // The size is worked out from the one at the start of the drag, so no rounding builds up
        // on the way back.
        QTest::newRow("back at the start restores it") << 57.0 << 0.0 << 57.0;
        // 46 + 1.5 = 47.5 becomes 48.
        QTest::newRow("half rounds away from zero") << 46.0 << -2.5 << 48.0;
        // 46 + 0.6 = 46.6 becomes 47.
        QTest::newRow("whole points only") << 46.0 << -1.0 << 47.0;
    }

    void dividerDragResizes()
    {
        QFETCH(double, start);
        QFETCH(double, dy);
        QFETCH(double, size);
        QCOMPARE(DockLayout::resizedIconSize(start, dy), size);
    }

    void whichAppsStandInTheDock_data()
    {
        using enum AppID;
        QTest::addColumn<Apps>("order");
        // -1 stands for no drag; the target has no effect then.
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<Apps>("running");
        QTest::addColumn<Apps>("expected");
        const Apps defaults{spotlight, files, settings, music, explorer, appStore};
        QTest::newRow("defaults") << defaults << -1 << 0 << Apps{} << defaults;
        // music is both pinned and running and appears once. The unpinned ones come in an order of
        // their own, not the one given here, since the layout only asks whether an app is running.
        QTest::newRow("running unpinned apps follow the pinned ones")
            << Apps{spotlight, files, music} << -1 << 0 << Apps{textEdit, settings, music}
            << Apps{spotlight, files, music, settings, textEdit};
        // The app is taken out first and then put in at index 3, so music and explorer move one
        // place right.
        QTest::newRow("dragged app moves to its slot")
            << defaults << int(appStore) << 3 << Apps{}
            << Apps{spotlight, files, settings, appStore, music, explorer};
        // Spotlight and Files hold indexes 0 and 1, so a target of 0 becomes 2.
        QTest::newRow("dragged app never enters the fixed slots")
            << defaults << int(explorer) << 0 << Apps{}
            << Apps{spotlight, files, explorer, settings, music, appStore};
        // A target of 40 is cut to the last pinned index, 5, and textEdit stays behind the dragged
        // app.
        QTest::newRow("dragged app never passes the pinned apps")
            << defaults << int(settings) << 40 << Apps{textEdit}
            << Apps{spotlight, files, music, explorer, appStore, settings, textEdit};
    }

    void whichAppsStandInTheDock()
    {
        QFETCH(Apps, order);
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(Apps, running);
        QFETCH(Apps, expected);
        const std::optional<AppID> drag = dragged < 0 ? std::nullopt : std::optional(AppID(dragged));
        QCOMPARE(DockLayout::apps(order, drag, target, [&](AppID app) { return running.contains(app); }),
                 expected);
    }

    void reorderSlotIsTheNearestPinnedSlot_data()
    {
        QTest::addColumn<int>("pinned");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("slot");
        // Centres of six apps and the Trash on a 1280-point screen.
        QTest::newRow("on a centre") << 6 << 578.5 << 2;
        // 607 is 28.5 points from the centre at 578.5 and 27.5 from the one at 634.5.
        QTest::newRow("nearer the next") << 6 << 607.0 << 3;
        // 606.5 is 28 points from both centres, and a tie goes to the lower index.
        QTest::newRow("halfway: the lower slot") << 6 << 606.5 << 2;
        QTest::newRow("far left lands in slot 2") << 6 << 0.0 << 2;
        QTest::newRow("over Search lands in slot 2") << 6 << 466.5 << 2;
        QTest::newRow("past the last pinned app") << 6 << 1200.0 << 5;
        // 813.5 is exactly the Trash's centre, the last in the list, but the search ends with the
        // pinned apps.
        QTest::newRow("over the Trash stays among the pinned") << 6 << 813.5 << 5;
        // The nearest centre has index 5, but with four pinned apps the last allowed index is 3.
        QTest::newRow("unpinned apps after the pinned are no slot") << 4 << 746.5 << 3;
    }

    void reorderSlotIsTheNearestPinnedSlot()
    {
        QFETCH(int, pinned);
        QFETCH(double, x);
        QFETCH(int, slot);
        QCOMPARE(DockLayout::reorderTarget(DockLayout::slotCenters(6, 46, 1280), pinned, x), slot);
    }

    void dragLeavesTheDockFiftyTwoPointsAboveTheIcons()
    {
        // The area begins 22 points above the icon tops at 735, so the limit of 735 - 52 = 683
        // lies 30 points above the area. A point exactly on it still counts as inside.
        const QRectF area(420, 713, 400, 90);
        QVERIFY(!DockLayout::isDraggedOut(area, 683));
        QVERIFY(DockLayout::isDraggedOut(area, 682.5));
        QVERIFY2(!DockLayout::isDraggedOut(std::nullopt, 0), "no frames reported yet");
    }

    void trashTakesDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("dropped");
        QTest::addColumn<QList<QUrl>>("selection");
        QTest::addColumn<QList<QUrl>>("taken");
        const QUrl report = privateFile("Documents/report.txt");
        const QUrl notes = privateFile("Documents/notes.txt");
        const QUrl photo = privateFile("Pictures/photo.png");
        const QUrl trashed = QUrl::fromLocalFile(AppPaths::trashFolder().toLocalFile() + "/old.txt");
        const QList<QUrl> none;
        QTest::newRow("a file") << QList{report} << none << QList{report};
        // Protected places are left out one by one; they do not spoil the drop for the file among
        // them.
        QTest::newRow("protected places are refused, the rest taken")
            << QList{AppPaths::sandboxRoot(), AppPaths::trashFolder(), AppPaths::documents(), QUrl::fromLocalFile("/"), report}
            << none << QList{report};
        // An empty result is how a drop is refused.
        QTest::newRow("only protected places: refused")
            << QList{AppPaths::downloads(), AppPaths::trashFolder()} << none << none;
        // Only the Trash folder itself is protected, not what lies in it.
        QTest::newRow("an item already in the Trash") << QList{trashed} << none << QList{trashed};
        QTest::newRow("not a file address") << QList{QUrl("https://example.com/a")} << none << none;
        // A set has no order, so the selection has to be put into a fixed one; here the result is
        // in path order.
        QTest::newRow("one of a selection takes the selection")
            << QList{notes} << QList{report, notes, photo} << QList{notes, report, photo};
        QTest::newRow("a file outside the selection goes alone")
            << QList{photo} << QList{report, notes} << QList{photo};
        // The dropped file brings the selection along first, and Documents is filtered out of that
        // afterwards.
        QTest::newRow("the selection is filtered too")
            << QList{report} << QList{report, AppPaths::documents()} << QList{report};
        // The selection counts only for a single dropped item, so photo stays behind and the
        // dropped order is kept.
        QTest::newRow("two dropped ignore the selection")
            << QList{report, notes} << QList{report, notes, photo} << QList{report, notes};
    }

    void trashTakesDrops()
    {
        QFETCH(QList<QUrl>, dropped);
        QFETCH(QList<QUrl>, selection);
        QFETCH(QList<QUrl>, taken);
        QCOMPARE(DockTrashDrop::items(dropped, QSet<QUrl>(selection.cbegin(), selection.cend())), taken);
    }

    void draggingAnIconReordersThePinnedApps_data()
    {
        using enum AppID;
        QTest::addColumn<int>("app");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<Apps>("order");
        const Apps defaults{spotlight, files, settings, music, explorer, appStore};
        // 630 is nearest to the centre at 634.5, which is index 3.
        QTest::newRow("the store to the third slot")
            << int(appStore) << QList<QPointF>{{740, 750}, {630, 740}} << Apps{spotlight, files, settings, appStore, music, explorer};
        // This row runs without the store in the Dock, see the unpinning below, so five apps are
        // expected. The far left is limited to index 2.
        QTest::newRow("far left stops after Files")
            << int(explorer) << QList<QPointF>{{690, 750}, {10, 740}} << Apps{spotlight, files, explorer, settings, music};
        // The point at y = 500 is far above the limit of 683, but the clock stands still
        // meanwhile, so no removal is armed. On the way back, 700 is nearest to 690.5, index 4.
        QTest::newRow("up and back within 0.7 s still reorders")
            << int(settings) << QList<QPointF>{{580, 750}, {700, 500}, {700, 750}} << Apps{spotlight, files, music, explorer, settings, appStore};
        QTest::newRow("Search does not move") << int(spotlight) << QList<QPointF>{{466, 750}, {700, 750}} << defaults;
        QTest::newRow("Files does not move") << int(files) << QList<QPointF>{{522, 750}, {700, 750}} << defaults;
    }

    void draggingAnIconReordersThePinnedApps()
    {
        QFETCH(int, app);
        QFETCH(QList<QPointF>, path);
        QFETCH(Apps, order);
        Dock dock;
        if (AppID(app) == AppID::explorer)
            dock.unpin(AppID::appStore);
        // No time passes between the points, so a removal cannot be armed in these rows.
        dock.drag(AppID(app), path);
        dock.controller->endDrag();
        // The ghost glides to its slot for 0.18 s before the order is saved.
        dock.clock.advance(179);
        // After 179 ms only the number of pinned apps is compared; the order is compared once the
        // full 180 ms have passed.
        QCOMPARE(dock.order().size(), order.size());
        dock.clock.advance(1);
        QCOMPARE(dock.order(), order);
        QCOMPARE(dock.controller->dragApp(), QString());
    }

    void reorderKeepsUnpinnedAppsUnpinned()
    {
        using enum AppID;
        Dock dock;
        dock.system().windows().open(textEdit);
        dock.clock.advance(1000);
        QCOMPARE(dock.controller->apps().last(), "textEdit");
        // Dragging an unpinned app does nothing.
        QVERIFY(!dock.controller->moveDrag("textEdit", 500, 750));
        QCOMPARE(dock.controller->dragApp(), QString());

        // 750 lies at or beyond the last pinned slot, so music goes to index 5 and stays in front
        // of textEdit.
        dock.drag(music, {{634, 750}, {750, 750}});
        dock.controller->endDrag();
        dock.clock.advance(180);
        // The saved order must not pick up textEdit, although it stands in the Dock during the
        // drag.
        QCOMPARE(dock.order(), (Apps{spotlight, files, settings, explorer, appStore, music}));
        QCOMPARE(dock.controller->apps().last(), "textEdit");
    }

    void holdingAnIconOutsideArmsItsRemoval()
    {
        using enum AppID;
        Dock dock;
        // With a window open, music is still running after its removal and so remains in the Dock.
        dock.system().windows().open(music);
        dock.clock.advance(1000);
        // 600 is above the limit of 683, so the hold starts with the second point.
        dock.drag(music, {{634, 750}, {640, 600}});
        dock.clock.advance(699);
        QVERIFY(!dock.controller->removeArmed());
        dock.clock.advance(1);
        QVERIFY(dock.controller->removeArmed());

        // Back inside the label goes; the next time out takes another full 0.7 s.
        dock.drag(music, {{640, 700}});
        // 700 is below the limit and so inside again; the label goes without any time passing.
        QVERIFY(!dock.controller->removeArmed());
        dock.drag(music, {{640, 600}});
        dock.clock.advance(400);
        // A move from one point outside to another must not restart the hold: 400 + 299 + 1 makes
        // the 700 ms.
        dock.drag(music, {{645, 590}});
        dock.clock.advance(299);
        QVERIFY(!dock.controller->removeArmed());
        dock.clock.advance(1);
        QVERIFY(dock.controller->removeArmed());

        // Releasing removes it at once; still running, it stands after the pinned apps.
        dock.controller->endDrag();
        QVERIFY(!dock.controller->removeArmed());
        // Checked without moving the clock: unlike a reorder, a removal has no glide to wait for.
        QCOMPARE(dock.order(), (Apps{spotlight, files, settings, explorer, appStore}));
        QCOMPARE(dock.controller->apps().last(), "music");
        QCOMPARE(dock.controller->dragApp(), QString());
    }

    void aReleaseInsideCancelsTheArming()
    {
        Dock dock;
        // The icon is released at y = 600, above the limit, but only 300 ms into the hold.
        dock.drag(AppID::settings, {{578, 750}, {578, 600}});
        dock.clock.advance(300);
        dock.controller->endDrag();
        // The hold must end with the release. 1300 ms have passed in all, and still nothing is
        // armed and the app stays pinned.
        dock.clock.advance(1000);
        QVERIFY(!dock.controller->removeArmed());
        QVERIFY(dock.order().contains(AppID::settings));
    }

    void theGhostFollowsUpwardsOnly()
    {
        Dock dock;
        // The icons' frames are centred at 758.
        dock.drag(AppID::music, {{634, 770}});
        // 770 is 12 points below the centre at 758, and a downward offset counts as 0.
        QCOMPARE(dock.controller->dragLift(), 0.0);
        dock.drag(AppID::music, {{634, 700}});
        // 700 - 758 = -58; negative means up.
        QCOMPARE(dock.controller->dragLift(), -58.0);
    }

    void iconMenus_data()
    {
        using enum AppID;
        QTest::addColumn<int>("app");
        QTest::addColumn<Apps>("running");
        QTest::addColumn<bool>("unpinned");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Search") << int(spotlight) << Apps{} << false << QStringList{"Search…"};
        // Files has a fixed place, so its menu has no row to remove it.
        QTest::newRow("Files not running")
            << int(files) << Apps{} << false << QStringList{"folder.home", "Downloads", "-", "Open"};
        // A running app gets Show, Hide and Quit where one that is not running gets Open.
        QTest::newRow("Settings with a window")
            << int(settings) << Apps{settings} << false
            << QStringList{"Wi-Fi", "Appearance", "Software Update", "-", "Remove from Dock", "-", "Show", "Hide", "Quit"};
        QTest::newRow("Music, its player not there yet")
            << int(music) << Apps{} << false
            << QStringList{"Play (off)", "Next (off)", "-", "Remove from Dock", "-", "Open"};
        // Keep in Dock takes the place of Remove from Dock when the app is not pinned.
        QTest::newRow("the store unpinned and running")
            << int(appStore) << Apps{appStore} << true
            << QStringList{"Updates", "-", "Keep in Dock", "-", "Show", "Hide", "Quit"};
        QTest::newRow("Text Editor")
            << int(textEdit) << Apps{} << true << QStringList{"New Document", "-", "Keep in Dock", "-", "Open"};
        // The services below are given no browser model; New Tab is then listed but off, while New
        // Window stays on.
        QTest::newRow("Explorer without the browser")
            << int(explorer) << Apps{} << false
            << QStringList{"New Window", "New Tab (off)", "-", "Remove from Dock", "-", "Open"};
    }

    void iconMenus()
    {
        QFETCH(int, app);
        QFETCH(Apps, running);
        QFETCH(bool, unpinned);
        QFETCH(QStringList, rows);
        Dock dock;
        for (AppID open : running)
            dock.system().windows().open(open);
        if (unpinned)
            dock.unpin(AppID(app));
        dock.clock.advance(1000);
        QCOMPARE(titles(DockMenus::appMenu(AppID(app), {dock.system(), &dock.services.root().files()})), rows);
    }

    void iconMenuRowsAct()
    {
        using enum AppID;
        Dock dock;
        SystemState &system = dock.system();
        // The services are shared, but the menu is built anew for each step, because its rows
        // change with the state: Quit, for one, is there only while the app runs.
        DockMenus::Services services{system, &dock.services.root().files()};

        row(DockMenus::appMenu(spotlight, services), "Search…")->action();
        QVERIFY(system.overlays().spotlightOpen());
        // Search counts as running as long as its overlay is open.
        QVERIFY(DockMenus::isRunning(spotlight, system));
        // Closes the overlay again, so that the next steps start without it.
        system.overlays().toggleSpotlight();

        row(DockMenus::appMenu(settings, services), "Appearance")->action();
        dock.clock.advance(1000);
        QCOMPARE(system.pages().settingsPage(), SettingsPage::appearance);
        QVERIFY(system.windows().isOpen(settings));

        // Hide folds every window of the app; the app keeps running without them.
        row(DockMenus::appMenu(settings, services), "Hide")->action();
        dock.clock.advance(1000);
        // The window must still exist, only folded, for the app to count as running.
        QVERIFY(system.windows().windowState(WindowKey::app(settings))->isMinimized);
        row(DockMenus::appMenu(settings, services), "Quit")->action();
        dock.clock.advance(1000);
        QVERIFY(!DockMenus::isRunning(settings, system));

        row(DockMenus::appMenu(music, services), "Remove from Dock")->action();
        QVERIFY(!dock.order().contains(music));
        row(DockMenus::appMenu(music, services), "Keep in Dock")->action();
        // A kept app goes to the end of the order, not back to its former place.
        QCOMPARE(dock.order().last(), music);

        row(DockMenus::appMenu(appStore, services), "Updates")->action();
        dock.clock.advance(1000);
        QCOMPARE(system.pages().storePage(), StorePage::updates);
        QVERIFY(system.windows().isOpen(appStore));
    }

    // Listing Explorer's windows reads their tabs and makes none, not even for a window whose
    // model has no tab.
    void explorerMenuListsWindowsWithoutMakingTabs()
    {
        QTemporaryDir dir;
        ManualClock clock;
        SystemParts parts(clock);
        HostDisk disk;
        // The browser's history file lies in the temporary directory, and the browser is declared
        // after the parts, clock and disk it uses.
        BrowserServices browser{{parts.defaults, clock, disk, nullptr, dir.filePath("history.json"), {}, {}, {}}};
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        // The browser's windows are registered before the first Explorer window is opened.
        system.windows().apps().registerWindows(AppID::explorer, browser.windows());
        ExplorerModel *tabless = browser.newWindowModel(false);
        // Empties the tab model, so that a menu which made a tab to get a title would be caught by
        // the count below.
        tabless->tabsModel()->replaceAll({});
        system.windows().apps().openWindow(AppID::explorer, {.model = tabless});
        // Opened second, so this window lies in front of the one without tabs until a row is
        // chosen.
        system.windows().openExplorerSettings();
        clock.advance(1000);

        const QList<MenuItem> menu = DockMenus::appMenu(AppID::explorer, {system, nullptr, browser.mainModel()});
        // The first New Tab is the title of the window without tabs, the second is the command.
        // The windows stand above the first separator.
        QCOMPARE(titles(menu), (QStringList{"New Tab", "Explorer Settings", "-", "New Window", "New Tab", "-",
                                            "Remove from Dock", "-", "Show", "Hide", "Quit"}));
        QCOMPARE(tabless->tabCount(), 0);
        // Choosing a window brings it to the front.
        menu.first().action();
        // The last entry of the order is the front window: now the browser window and no longer
        // the settings.
        QCOMPARE(system.windows().zOrder().last().kind(), WindowKey::Kind::browser);
    }

    void trashMenu()
    {
        Dock dock;
        FilesModel &files = dock.services.root().files();
        const QList<MenuItem> menu = DockMenus::trashMenu(files, dock.system());
        // Nothing has been put into the Trash here, and the row to empty it is shown but off.
        QCOMPARE(titles(menu), (QStringList{"Open", "-", "Empty Trash… (off)"}));
        row(menu, "Open")->action();
        dock.clock.advance(1000);
        // Open does two things: it takes the files model to the Trash folder and opens a Files
        // window.
        QVERIFY(FilePlaces::samePlace(files.current(), AppPaths::trashFolder()));
        QVERIFY(dock.system().windows().isOpen(AppID::files));
    }
};

ORVO_TEST_MAIN(DockTest)
#include "tst_dock.moc"
