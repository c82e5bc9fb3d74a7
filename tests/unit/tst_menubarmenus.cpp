/*
 * Checks the rows of the menu bar's menus and what choosing them does: the system, app, edit,
 * window, battery and Wi-Fi menus, and those of File, Settings, the store and Music. The rows are
 * turned into short text lines to compare a whole menu at once, and are chosen by title through
 * the same action a click would run. Most tests build a small system with a manual clock; a few
 * need the full services or a file model with a made-up folder. Rows describe the state at the
 * time they were built, so tests fetch them again after a change.
 */
#include "App/CommandMenuSetup.h"
#include "App/SystemServices.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/AppMenu.h"
#include "Model/Menus/BatteryMenu.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/EditMenu.h"
#include "Apps/Files/Menus/FilesMenus.h"
#include "Model/Menus/SystemMenu.h"
#include "Model/Menus/WifiMenu.h"
#include "Model/Menus/WindowMenu.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "FilesModelServices.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "AppIDMetaType.h"
#include "TestMain.h"
#include "TestServices.h"
#include "WavFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>


namespace {

// A system with its own clock and defaults and a player on a silent output; relaunches are
// counted instead of run.
struct System
{
    // Each member is built from those declared before it, so the order of the fields matters. The
    // output factory keeps a pointer to this object and uses its clock, so a System has to stay
    // where it was created.
    System()
        : parts(clock)
        , system(clock, parts.defaults, parts.localization, parts.confirm)
        , rate(rateDevice, clock)
        , player(parts.defaults, clock, rate, [this] { return std::make_unique<NullAudioOutput>(clock); })
    {
        // The first action is the relaunch, the second the shutdown, which does nothing here.
        system.setPowerActions([this] { ++relaunches; }, [] {});
        // Tests start with a running system, past the boot phase.
        system.finishBoot();
    }
    // Opens the app's window and lets work that is already due run, without moving time on.
    void open(AppID app)
    {
        system.windows().open(app);
        clock.advance(0);
    }
    WindowTable &windows() { return system.windows(); }

    ManualClock clock;
    SystemParts parts;
    SystemState system;
    NullOutputRateDevice rateDevice;
    OutputSampleRate rate;
    MusicPlayer player;
    int relaunches = 0;
};

// One row per entry: "-" for a separator, else the title with its shortcut after a tab, and marks
// for a checked ("✓") or disabled ("off") row.
QStringList rows(const QList<MenuItem> &items)
{
    // A checked row with a shortcut becomes, for example, "as List", a tab, "⌘2 ✓". The check
    // comes before "off", and the expected lists rely on that order.
    QStringList lines;
    for (const MenuItem &item : items) {
        if (item.kind == MenuItem::Kind::separator) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line = item.title;
        // The shortcut is optional, and without one there is no tab in the line.
        if (item.shortcut)
            line += u'\t' + *item.shortcut;
        if (item.checked)
            line += QStringLiteral(" ✓");
        if (!item.enabled)
            line += QStringLiteral(" off");
        lines << line;
    }
    return lines;
}

// Returns a reference into the list, so the list has to live as long as the result is used. With
// equal titles the first one wins. A missing title ends the whole test program, as there is no row
// to return.
const MenuItem &row(const QList<MenuItem> &items, const QString &title)
{
    for (const MenuItem &item : items) {
        if (item.title == title)
            return item;
    }
    qFatal("no row %s", qPrintable(title));
}

// Chooses an enabled row as the dropdown does.
void choose(const QList<MenuItem> &items, const QString &title)
{
    const MenuItem &item = row(items, title);
    // A failed check returns from this helper only. The failure is recorded, but the calling test
    // goes on with its next line.
    QVERIFY2(item.enabled && item.action, qPrintable(title));
    item.action();
}

// The rows of an app's own title, as the menu bar gets them from the apps the system registers.
QList<MenuItem> commandItems(AppID app, const QString &title, System &s, FilesModel &files)
{
    // A new registry for each call gives rows that match the present state. It is gone on return
    // while the rows live on, so their actions may lean only on the objects passed in, which the
    // caller keeps.
    CommandMenuRegistry registry;
    registerCommandMenus(registry, s.system, files, s.player, s.parts.defaults, [] {});
    return registry.items(app, title);
}

// Gives an item with just a name and an address under a made-up folder; no such file is on disk.
// Two calls with one name give equal items, which the tests use to compare results.
FileItem file(const QString &name)
{
    FileItem item;
    item.name = name;
    item.url = QUrl::fromLocalFile(QStringLiteral("/listed/") + name);
    return item;
}

} // namespace

class MenuBarMenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemMenuRows()
    {
        System s;
        // The whole menu is compared, separators included, so a row that moves or changes its
        // shortcut shows up here.
        QCOMPARE(rows(SystemMenu::items(s.system)),
                 (QStringList{"About OrvoOS", "Software Update…", "-", "Settings…\t⌘,", "Bazaro…", "-",
                              "Search\t⌘K", "Show Desktop\t⌥⌘D", "-", "Restart…\t⌥⌘R", "Shut Down…"}));
    }

    void systemMenuOpensSettingsPages()
    {
        System s;
        choose(SystemMenu::items(s.system), "About OrvoOS");
        // Time is moved on a full second before reading the result, so that work put off by the
        // choice is done.
        s.clock.advance(1000);
        QCOMPARE(s.windows().focusedApp(), AppID::settings);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::about);
        // "Settings…" brings Settings forward on the sub-page it shows.
        s.open(AppID::files);
        // The page was left on About, and this row must not reset it, unlike a row that names a
        // page.
        choose(SystemMenu::items(s.system), "Settings…");
        s.clock.advance(1000);
        QCOMPARE(s.windows().focusedApp(), AppID::settings);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::about);
        choose(SystemMenu::items(s.system), "Bazaro…");
        s.clock.advance(0);
        QCOMPARE(s.windows().focusedApp(), AppID::appStore);
    }

    void systemMenuSearchAndDesktop()
    {
        System s;
        // Opened first to show that Search closes it as well as opening its own panel.
        s.system.overlays().toggleControlCenter();
        choose(SystemMenu::items(s.system), "Search");
        QVERIFY(s.system.overlays().spotlightOpen());
        QVERIFY(!s.system.overlays().controlCenterOpen());
        // Choosing the row a second time closes the panel again: it is a switch, unlike Show
        // Clipboard further down.
        choose(SystemMenu::items(s.system), "Search");
        QVERIFY(!s.system.overlays().spotlightOpen());

        s.open(AppID::files);
        // The window is minimised, not closed, and no app keeps the focus.
        choose(SystemMenu::items(s.system), "Show Desktop");
        QVERIFY(s.windows().windowState(WindowKey::app(AppID::files))->isMinimized);
        QCOMPARE(s.windows().focusedApp(), std::nullopt);
    }

    // Both rows switch the system off at once; only Restart brings a relaunch afterwards.
    void powerRows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("relaunches");
        QTest::newRow("restart relaunches 1.2 s later") << "Restart…" << 1;
        QTest::newRow("shut down stays off") << "Shut Down…" << 0;
    }
    void powerRows()
    {
        QFETCH(QString, title);
        QFETCH(int, relaunches);
        System s;
        s.open(AppID::files);
        choose(SystemMenu::items(s.system), title);
        // The phase and the closed windows are checked before the clock moves, so both have to
        // happen within the choice itself.
        QCOMPARE(s.system.phase(), SystemState::Phase::off);
        QVERIFY(s.windows().states().isEmpty());
        // 1199 ms is one short of the delay. The next millisecond makes 1200, and only then may
        // the relaunch run, once.
        s.clock.advance(1199);
        QCOMPARE(s.relaunches, 0);
        s.clock.advance(1);
        QCOMPARE(s.relaunches, relaunches);
    }

    // Being plugged in arrives as "charging", and "paused" says that the battery takes no charge
    // all the same.
    void powerSource_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("charging at 99") << 99 << true << false << "powerplug.fill" << "Power Adapter" << "Charging";
        // At 100 a plugged-in battery reads as full, whether charging is paused or not.
        QTest::newRow("charging at 100") << 100 << true << false << "powerplug.fill" << "Power Adapter" << "Fully Charged";
        QTest::newRow("plugged in, not charging") << 80 << true << true << "powerplug.fill" << "Power Adapter" << "Not Charging";
        QTest::newRow("plugged in, full") << 100 << true << true << "powerplug.fill" << "Power Adapter" << "Fully Charged";
        // Without the adapter, even 100 percent reads "Not Charging", and the badge is the same at
        // 100 as at 5.
        QTest::newRow("not charging, full") << 100 << false << false << "battery.75percent" << "Battery" << "Not Charging";
        QTest::newRow("not charging, low") << 5 << false << false << "battery.75percent" << "Battery" << "Not Charging";
    }
    void powerSource()
    {
        QFETCH(int, level);
        QFETCH(bool, charging);
        QFETCH(bool, paused);
        const BatteryMenu::PowerSource source = BatteryMenu::powerSource(level, charging, paused);
        QTEST(source.badge, "badge");
        QTEST(source.title, "title");
        QTEST(source.status, "status");
    }

    void batterySettingsOpensTheBatteryPage()
    {
        System s;
        // Starts on another page, so that finding the battery page afterwards proves that the row
        // switched it.
        s.system.pages().setSettingsPage(SettingsPage::sound);
        const QList<MenuItem> menu = BatteryMenu::items(s.system);
        QCOMPARE(rows(menu), QStringList{"Battery Settings…"});
        choose(menu, "Battery Settings…");
        s.clock.advance(1000);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::battery);
        QCOMPARE(s.windows().focusedApp(), AppID::settings);
    }

    void wifiSettingsOpensTheWifiPageOverSettingsAlreadyOpen()
    {
        System s;
        // Settings is opened first and then covered, so the row has both to change the page and to
        // bring the window forward.
        s.open(AppID::settings);
        s.open(AppID::files);
        s.system.pages().setSettingsPage(SettingsPage::sound);
        const QList<MenuItem> menu = WifiMenu::items(s.system);
        QCOMPARE(rows(menu), QStringList{"Wi-Fi Settings…"});
        choose(menu, "Wi-Fi Settings…");
        s.clock.advance(1000);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::wifi);
        QCOMPARE(s.windows().focusedApp(), AppID::settings);
    }

    void appMenuRows_data()
    {
        QTest::addColumn<AppID>("app");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("File") << AppID::files
                              << QStringList{"About File", "-", "Settings…\t⌘,", "-", "Hide File", "Quit File"};
        // Explorer has its own settings, so both the title and the shortcut of this row differ
        // from the other apps.
        QTest::newRow("Explorer") << AppID::explorer
                                  << QStringList{"About Explorer", "-", "Explorer Settings…\t⌘;", "-",
                                                 "Hide Explorer", "Quit Explorer"};
        QTest::newRow("Text Editor") << AppID::textEdit
                                     << QStringList{"About Text Editor", "-", "Settings…\t⌘,", "-",
                                                    "Hide Text Editor", "Quit Text Editor"};
    }
    void appMenuRows()
    {
        QFETCH(AppID, app);
        QFETCH(QStringList, rows);
        System s;
        // The fetched column hides the helper of the same name, so the helper is called with its
        // global scope.
        QCOMPARE(::rows(AppMenu::items(s.system, app, [](AppID) {})), rows);
        // Starts as an app that no row of the table uses, so the final check passes only if the
        // About row called back with the right app.
        AppID shown = AppID::spotlight;
        choose(AppMenu::items(s.system, app, [&shown](AppID about) { shown = about; }), "About " + L(AppMenu::displayName(app)));
        QCOMPARE(shown, app);
    }

    void appMenuHidesAndQuits()
    {
        System s;
        s.open(AppID::settings);
        s.open(AppID::files);
        // Settings… opens Settings even from Settings itself; here it comes forward over Files.
        choose(AppMenu::items(s.system, AppID::files, [](AppID) {}), "Settings…");
        QCOMPARE(s.windows().focusedApp(), AppID::settings);
        // Hiding minimises the window, and the focus falls to the next one behind it.
        choose(AppMenu::items(s.system, AppID::settings, [](AppID) {}), "Hide Settings");
        QVERIFY(s.windows().windowState(WindowKey::app(AppID::settings))->isMinimized);
        QCOMPARE(s.windows().focusedApp(), AppID::files);
        choose(AppMenu::items(s.system, AppID::files, [](AppID) {}), "Quit File");
        // Quitting takes the app off the running list, where hiding only minimised its window.
        QVERIFY(!s.windows().runningApps().contains(AppID::files));
    }

    void editMenuRows_data()
    {
        // Without services the menus keep their full set of rows, only disabled, so these tables
        // show the layout alone.
        QTest::addColumn<bool>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("any app") << false
                                 << QStringList{"Cut\t⌘X off", "Copy\t⌘C off", "Paste\t⌘V off", "Select All\t⌘A off",
                                                "-", "Show Clipboard\t⇧⌘V off"};
        // The file manager gets three rows more: Move Item Here, Duplicate and Make Alias.
        QTest::newRow("the file manager")
            << true
            << QStringList{"Cut\t⌘X off", "Copy\t⌘C off", "Paste\t⌘V off", "Move Item Here\t⌥⌘V off",
                           "Select All\t⌘A off", "-", "Duplicate\t⌘D off", "Make Alias\t⌃⌘A off", "-",
                           "Show Clipboard\t⇧⌘V off"};
    }
    void editMenuRows()
    {
        QFETCH(bool, files);
        QTEST(rows(EditMenu::items(files, nullptr, nullptr)), "rows");
    }

    // With the system's services the rows work; Show Clipboard opens the panel and leaves it open.
    void editMenuRowsReachTheServices()
    {
        TestServices services;
        ClipboardHistory &clipboard = services.root().clipboard();
        const QList<MenuItem> items = EditMenu::items(true, &services.root().edit(), &clipboard);
        // The text helper marks a disabled row with "off", so its absence from the joined lines
        // means that the rows are enabled.
        QVERIFY(!rows(items).join(u' ').contains(QStringLiteral("off")));
        choose(items, QStringLiteral("Show Clipboard"));
        QVERIFY(clipboard.panelOpen());
        // A second choice must not close the panel, so this row opens and does not toggle.
        choose(items, QStringLiteral("Show Clipboard"));
        QVERIFY(clipboard.panelOpen());

        // Select All with no window shown selects every desktop icon.
        DesktopFolder &desktop = services.root().desktop();
        // The files are empty, as only their names have to appear on the desktop.
        for (const char *name : {"One.txt", "Two.txt"}) {
            QFile file(AppPaths::desktop().toLocalFile() + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        desktop.reload();
        // The listing arrives later, so this waits with the event loop running until both icons
        // are there; selecting earlier would find too few.
        QTRY_COMPARE(desktop.items().size(), 2);
        choose(items, QStringLiteral("Select All"));
        QCOMPARE(desktop.selection().size(), 2);
    }

    // Opened as File, Settings, Music, and listed in reverse. With Music minimised, Settings is
    // the front window and carries the check.
    void windowMenuListsWindowsFrontFirst()
    {
        System s;
        s.open(AppID::files);
        s.open(AppID::settings);
        s.open(AppID::music);
        s.windows().minimize(WindowKey::app(AppID::music));
        const QList<MenuItem> menu = WindowMenu::items(s.windows());
        // The minimised window is listed where it stands and is never the checked one.
        QCOMPARE(rows(menu), (QStringList{"Minimize\t⌘M", "Enter Full Screen", "-", "Move Window to Left of Screen",
                                          "Move Window to Right of Screen", "Fill", "-", "Music", "Settings ✓", "File",
                                          "-", "Show Desktop\t⌥⌘D"}));
        // Choosing a minimised window restores it and gives it the focus.
        choose(menu, "Music");
        QVERIFY(!s.windows().windowState(WindowKey::app(AppID::music))->isMinimized);
        QCOMPARE(s.windows().focusedApp(), AppID::music);
        // The menu is built again here, because the rows above date from before Music came to the
        // front.
        choose(WindowMenu::items(s.windows()), "Minimize");
        QVERIFY(s.windows().windowState(WindowKey::app(AppID::music))->isMinimized);
    }

    // Explorer's windows are listed by their shown tab's title; listing a window that has no tab
    // gives it none.
    void windowMenuNamesExplorerWindowsWithoutMakingTabs()
    {
        QTemporaryDir dir;
        ManualClock clock;
        SystemParts parts(clock);
        HostDisk disk;
        // The history goes to a file in the temporary folder, so the test leaves nothing behind.
        BrowserServices browser{{parts.defaults, clock, disk, nullptr, dir.filePath("history.json"), {}, {}, {}}};
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        // The system has to know the browser's windows before Explorer opens, as the window menu
        // asks them for their titles.
        system.windows().apps().registerWindows(AppID::explorer, browser.windows());
        ExplorerModel *main = browser.mainModel();
        main->newTab();
        ExplorerModel *tabless = browser.newWindowModel(false);
        // Emptying the list gives a window without a tab, the case this test is about.
        tabless->tabsModel()->replaceAll({});
        system.windows().open(AppID::explorer);
        system.windows().apps().openWindow(AppID::explorer, {.model = tabless});
        clock.advance(1000);

        // Seven rows come before the windows: Minimize, Enter Full Screen, a separator, three
        // placing rows and another separator. The next two are the windows.
        const QStringList listed = rows(WindowMenu::items(system.windows())).mid(7, 2);
        // The window without a tab was opened last, so it is in front and checked, and it shows
        // the app's name alone.
        QCOMPARE(listed, (QStringList{"Explorer ✓", "Explorer — " + main->selectedTab()->displayTitle()}));
        // Reading a title must not create a tab as a side effect, so the count is still zero after
        // the menu was built.
        QCOMPARE(tabless->tabCount(), 0);
    }

    void windowMenuFullScreenAndTiling()
    {
        System s;
        s.open(AppID::files);
        const WindowKey files = WindowKey::app(AppID::files);
        choose(WindowMenu::items(s.windows()), "Enter Full Screen");
        QVERIFY(s.windows().windowState(files)->isFullScreen);
        // The row changes its title with the window's state, so the way back is found under
        // another name.
        choose(WindowMenu::items(s.windows()), "Exit Full Screen");
        QVERIFY(!s.windows().windowState(files)->isFullScreen);
        QVERIFY(row(WindowMenu::items(s.windows()), "Enter Full Screen").enabled);

        choose(WindowMenu::items(s.windows()), "Move Window to Left of Screen");
        const QRectF work = s.windows().workArea();
        QVERIFY(s.windows().windowState(files)->isTiled());
        // The left half may be up to one point wider than half the work area, which leaves room
        // for rounding.
        QVERIFY(s.windows().windowState(files)->frame.width() <= work.width() / 2 + 1);
        choose(WindowMenu::items(s.windows()), "Fill");
        // Filling starts from the tiled half, so a width above one half shows that the row
        // replaced the tiling.
        QVERIFY(s.windows().windowState(files)->frame.width() > work.width() / 2);
    }

    void windowMenuOfAFilePicker()
    {
        System s;
        s.open(AppID::files);
        // The picker belongs to the file manager's window and takes the front place, so it is the
        // one checked.
        s.windows().openFilePicker(WindowKey::filePicker(AppID::files), false);
        s.clock.advance(0);
        // With a picker in front, the full-screen and placing rows are gone. Picker and window
        // share the app's name, hence two rows called File.
        QCOMPARE(rows(WindowMenu::items(s.windows())),
                 (QStringList{"Minimize\t⌘M", "-", "File ✓", "File", "-", "Show Desktop\t⌥⌘D"}));
    }

    void filesFileMenu_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("rows");
        const QUrl folder = QUrl::fromLocalFile("/listed");
        // An app is selected by a whole address and not by a file name; the test below tells them
        // apart by the colon.
        const QString apps = FileItem::appAddress(AppID::music).toString();
        // With nothing selected, only New Folder makes sense, as it needs just the current folder.
        QTest::newRow("nothing selected")
            << folder << QStringList{}
            << QStringList{"New Folder\t⇧⌘N", "-", "Open\t⌘O off", "Get Info\t⌘I off", "Quick Look\tSpace off", "-",
                           "Duplicate\t⌘D off", "Make Alias\t⌃⌘A off", "Compress off", "-", "Move to Trash\t⌘⌫ off"};
        QTest::newRow("one file")
            << folder << QStringList{"a.txt"}
            << QStringList{"New Folder\t⇧⌘N", "-", "Open\t⌘O", "Get Info\t⌘I", "Quick Look\tSpace", "-",
                           "Duplicate\t⌘D", "Make Alias\t⌃⌘A", "Compress", "-", "Move to Trash\t⌘⌫"};
        // Get Info and Quick Look take exactly one item, while the other actions accept several.
        QTest::newRow("two files")
            << folder << QStringList{"a.txt", "b.txt"}
            << QStringList{"New Folder\t⇧⌘N", "-", "Open\t⌘O", "Get Info\t⌘I off", "Quick Look\tSpace off", "-",
                           "Duplicate\t⌘D", "Make Alias\t⌃⌘A", "Compress", "-", "Move to Trash\t⌘⌫"};
        // Apps can be opened but not copied, compressed or thrown away from here, and no folder
        // can be made beside them.
        QTest::newRow("an app in Applications")
            << AppPaths::applications() << QStringList{apps}
            << QStringList{"New Folder\t⇧⌘N off", "-", "Open\t⌘O", "Get Info\t⌘I off", "Quick Look\tSpace off", "-",
                           "Duplicate\t⌘D off", "Make Alias\t⌃⌘A off", "Compress off", "-", "Move to Trash\t⌘⌫ off"};
        // Items already in the Trash cannot be moved there again, and this folder alone gets the
        // additional row for emptying it.
        QTest::newRow("a file in the Trash")
            << AppPaths::trashFolder() << QStringList{"a.txt"}
            << QStringList{"New Folder\t⇧⌘N", "-", "Open\t⌘O", "Get Info\t⌘I", "Quick Look\tSpace", "-",
                           "Duplicate\t⌘D", "Make Alias\t⌃⌘A", "Compress", "-", "Move to Trash\t⌘⌫ off",
                           "Empty Trash…"};
    }
    void filesFileMenu()
    {
        QFETCH(QUrl, folder);
        QFETCH(QStringList, selected);
        FilesModelServices services;
        // The made-up listing puts the same two files under whichever folder is asked for, so
        // their addresses match the selection built below.
        FilesModel files([](const QUrl &listed) {
            FolderListing listing;
            for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
                FileItem item = file(name);
                item.url = QUrl::fromLocalFile(listed.toLocalFile() + u'/' + name);
                listing.items << item;
            }
            return listing;
        }, services);
        files.goTo(folder);
        // The folder is read in the background. The test waits until loading has ended and the
        // wanted folder is the current one, compared as a place and not as an exact address.
        QTRY_VERIFY(!files.loading() && FilePlaces::samePlace(files.current(), folder));
        QSet<QUrl> selection;
        // A name with a colon is already a full address; a plain name is joined to the folder's
        // path.
        for (const QString &name : selected)
            selection << (name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(folder.toLocalFile() + u'/' + name));
        files.setSelection(selection);
        QTEST(rows(FilesMenus::file(files)), "rows");
    }

    void filesFileMenuActs()
    {
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{{file("a.txt"), file("b.txt"), file("c.txt")}, std::nullopt, {}}; },
                         services);
        files.goTo(QUrl::fromLocalFile("/listed"));
        QTRY_VERIFY(!files.loading() && files.visibleItems().size() == 3);
        QSignalSpy opened(&files.operations(), &FileOperations::textDocumentOpenRequested);
        // The selection is a set and has no order of its own, so the order in which files open has
        // to come from the listing: a before c.
        files.setSelection({file("c.txt").url, file("a.txt").url});
        // Both open, in the order they are listed.
        choose(FilesMenus::file(files), "Open");
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(0).at(0).toUrl(), file("a.txt").url);
        QCOMPARE(opened.at(1).at(0).toUrl(), file("c.txt").url);

        // Get Info and Quick Look are disabled for two items, so the selection is cut to one
        // before they are chosen.
        files.setSelection({file("b.txt").url});
        choose(FilesMenus::file(files), "Get Info");
        QCOMPARE(files.view().info(), file("b.txt"));
        choose(FilesMenus::file(files), "Quick Look");
        QCOMPARE(files.view().preview(), file("b.txt"));
    }

    void filesViewAndGo()
    {
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        // Set by hand so that the first comparison does not depend on the default view.
        files.view().setViewMode(FilesViewState::ViewMode::icons);
        QCOMPARE(rows(FilesMenus::view(files)), (QStringList{"as Icons\t⌘1 ✓", "as List\t⌘2"}));
        choose(FilesMenus::view(files), "as List");
        QCOMPARE(files.view().viewMode(), FilesViewState::ViewMode::list);
        // The choice is also stored, so it outlasts the model.
        QCOMPARE(services.defaults.stringValue("files.viewMode"), "list");
        QCOMPARE(rows(FilesMenus::view(files)), (QStringList{"as Icons\t⌘1", "as List\t⌘2 ✓"}));

        // This list is built once and used for three choices. Its actions read the model when they
        // run, so Back works although the list was built before any folder was visited.
        const QList<MenuItem> go = FilesMenus::go(files);
        QCOMPARE(rows(go), (QStringList{"Back\t⌘[", "Forward\t⌘]", "Enclosing Folder\t⌘↑", "-", "OrvoOS HD", "Desktop",
                                        "Documents", "Downloads", "Applications", "Trash"}));
        choose(go, "Documents");
        QVERIFY(FilePlaces::samePlace(files.current(), AppPaths::documents()));
        choose(go, "Trash");
        QVERIFY(FilePlaces::samePlace(files.current(), AppPaths::trashFolder()));
        // Documents and then Trash were visited, so one step back leads to Documents.
        choose(go, "Back");
        QVERIFY(FilePlaces::samePlace(files.current(), AppPaths::documents()));
    }

    void settingsViewChecksTheShownPage()
    {
        System s;
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        // Builds the menu again on each use, so the check marks reflect the page shown at that
        // moment.
        const auto view = [&] { return commandItems(AppID::settings, "View", s, files); };
        QCOMPARE(rows(view()).size(), 13);
        QCOMPARE(rows(view()).first(), "Calderwick ID");
        QCOMPARE(rows(view()).last(), "Orvo +");
        choose(view(), "Desktop & Dock");
        s.clock.advance(1000);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::desktopDock);
        // Filtering for the mark leaves the checked rows, and there has to be exactly one.
        QCOMPARE(rows(view()).filter("✓"), QStringList{"Desktop & Dock ✓"});
        // A sub-page has no row: none is checked.
        s.system.pages().setSettingsPage(SettingsPage::general);
        s.system.pages().setSettingsPage(SettingsPage::about);
        s.clock.advance(1000);
        QCOMPARE(s.system.pages().settingsPage(), SettingsPage::about);
        QVERIFY(rows(view()).filter("✓").isEmpty());
    }

    void storeMenu()
    {
        System s;
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        const auto store = [&] { return commandItems(AppID::appStore, "Store", s, files); };
        QCOMPARE(rows(store()), (QStringList{"Applications ✓", "Games", "Updates"}));
        choose(store(), "Updates");
        QCOMPARE(rows(store()), (QStringList{"Applications", "Games", "Updates ✓"}));
        // The developer page has no row in this menu, so the check disappears instead of staying
        // on the last row.
        s.system.pages().setStorePage(StorePage::developer);
        QVERIFY(rows(store()).filter("✓").isEmpty());
    }

    // The rows of the registered titles as they stand at launch.
    void registeredMenusStartWith_data()
    {
        QTest::addColumn<AppID>("app");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        // Nothing has been stored yet, so Music is on Home and the lyrics count as shown, which is
        // why the row offers to hide them.
        QTest::newRow("Music View") << AppID::music << "View"
                                    << QStringList{"Home ✓", "Library", "Now Playing", "-", "Hide Lyrics"};
        // Registering these menus gives Explorer no rows, so asking for one of its titles returns
        // an empty list and not an error.
        QTest::newRow("Explorer's are built apart") << AppID::explorer << "History" << QStringList{};
    }
    void registeredMenusStartWith()
    {
        QFETCH(AppID, app);
        QFETCH(QString, title);
        System s;
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        QTEST(rows(commandItems(app, title, s, files)), "rows");
    }

    void musicRowsThatHaveATargetAct()
    {
        System s;
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        const auto menu = [&](const QString &title) {
            return commandItems(AppID::music, title, s, files);
        };
        choose(menu("View"), "Library");
        QCOMPARE(s.system.pages().musicPage(), MusicPage::library);
        QCOMPARE(rows(menu("View")).mid(0, 2), (QStringList{"Home", "Library ✓"}));
        choose(menu("View"), "Home");
        QCOMPARE(s.system.pages().musicPage(), MusicPage::home);

        // Never written: lyrics show, and hiding them stores false and goes to Now Playing.
        row(menu("View"), "Hide Lyrics").action();
        s.clock.advance(1000);
        // The setting is written, not just held in memory, so the row built next reads it and
        // offers Show Lyrics.
        QCOMPARE(s.parts.defaults.boolValue("music.showLyrics"), false);
        QCOMPARE(s.system.pages().musicPage(), MusicPage::nowPlaying);
        QCOMPARE(rows(menu("View")).last(), "Show Lyrics");
        // Leaves Now Playing first, or the choice below would succeed without doing anything.
        s.system.pages().setMusicPage(MusicPage::home);
        s.clock.advance(1000);
        choose(menu("View"), "Now Playing");
        s.clock.advance(1000);
        QCOMPARE(s.system.pages().musicPage(), MusicPage::nowPlaying);

        int asked = 0;
        CommandMenuRegistry registry;
        // The shared helper passes an empty callback for adding music, so this test registers the
        // menus itself with one that counts.
        registerCommandMenus(registry, s.system, files, s.player, s.parts.defaults, [&asked] { ++asked; });
        QCOMPARE(rows(registry.items(AppID::music, "File")), QStringList{"Add Music…\t⌘O"});
        choose(registry.items(AppID::music, "File"), "Add Music…");
        QCOMPARE(asked, 1);

        // Starts close to the top so that a step reaches the limit: the volume stops at 1.0, and a
        // second step leaves it there.
        s.system.preferences().setVolume(0.95);
        choose(menu("Controls"), "Increase Volume");
        QCOMPARE(s.system.preferences().volume(), 1.0);
        choose(menu("Controls"), "Increase Volume");
        QCOMPARE(s.system.preferences().volume(), 1.0);
        // The same at the lower end: from 0.05 a step stops at 0.0 and does not go below.
        s.system.preferences().setVolume(0.05);
        choose(menu("Controls"), "Decrease Volume");
        QCOMPARE(s.system.preferences().volume(), 0.0);
    }

    // The Controls menu drives the system's player: play starts the library's first song, the
    // title follows the playing state, and the checks follow shuffle and repeat.
    void musicControlsDriveThePlayer()
    {
        System s;
        FilesModelServices services;
        FilesModel files([](const QUrl &) { return FolderListing{}; }, services);
        QTemporaryDir dir;
        QList<Track> library;
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
            Track track;
            track.id = id;
            track.title = id;
            track.path = dir.filePath(id + QStringLiteral(".wav"));
            // 48000 frames a second, two channels and five seconds make 480000 samples of a
            // constant level, long enough that the song does not end during the test.
            QVERIFY(writeWav(track.path, 48000, 2, std::vector<float>(48000 * 2 * 5, 0.1f)));
            library.append(track);
        }
        // The order of the library matters: Play starts its first song, and Next goes on to the
        // second.
        s.player.setLibrary(library);
        const auto controls = [&] { return commandItems(AppID::music, "Controls", s, files); };
        QCOMPARE(rows(controls()), (QStringList{"Play\tSpace", "Next", "Previous", "-", "Shuffle", "Repeat Off ✓",
                                                "Repeat All", "Repeat One", "-", "Increase Volume", "Decrease Volume"}));

        choose(controls(), "Play");
        // Waits because the player opens the file on another thread; the title turns to Pause only
        // once it is playing.
        QTRY_VERIFY(s.player.isPlaying());
        QCOMPARE(s.player.currentTrackId(), "a");
        QCOMPARE(rows(controls()).first(), "Pause\tSpace");
        choose(controls(), "Next");
        // Each skip is waited for before the next one, so that Previous starts from b and not from
        // a change still under way.
        QTRY_COMPARE(s.player.currentTrackId(), "b");
        choose(controls(), "Previous");
        QTRY_COMPARE(s.player.currentTrackId(), "a");
        // Songs open on a worker: the previous one plays once its file is open.
        QTRY_VERIFY(s.player.isPlaying());
        // Pausing needs no file to be opened, so the state is checked at once without waiting.
        choose(controls(), "Pause");
        QVERIFY(!s.player.isPlaying());
        QCOMPARE(rows(controls()).first(), "Play\tSpace");

        choose(controls(), "Shuffle");
        QVERIFY(s.player.shuffle());
        // Index 4 is the row after Play, Next, Previous and the separator.
        QCOMPARE(rows(controls())[4], "Shuffle ✓");
        choose(controls(), "Shuffle");
        QVERIFY(!s.player.shuffle());

        // Set up before the first choice, to show that choosing the mode already in use sends no
        // second signal and does not switch it off.
        QSignalSpy repeatChanged(&s.player, &MusicPlayer::repeatModeChanged);
        choose(controls(), "Repeat One");
        QCOMPARE(s.player.repeatMode(), MusicPlayer::RepeatMode::one);
        // Rows 5 to 7 are the three repeat modes, of which only the current one is checked.
        QCOMPARE(rows(controls()).mid(5, 3), (QStringList{"Repeat Off", "Repeat All", "Repeat One ✓"}));
        choose(controls(), "Repeat One");
        QCOMPARE(repeatChanged.count(), 1);
        choose(controls(), "Repeat All");
        QCOMPARE(s.player.repeatMode(), MusicPlayer::RepeatMode::all);
    }
};

ORVO_TEST_MAIN(MenuBarMenusTest)
#include "tst_menubarmenus.moc"
