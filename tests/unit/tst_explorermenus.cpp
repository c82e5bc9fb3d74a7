/*
 * Checks which rows the File, View and History menus offer and what a chosen row does to a browser
 * window. Each test builds its own fixture, which registers the fake browser services with the
 * window table of a system state; a menu is then built from that table and a main model, and a row
 * is picked by its title. Results are read back from the tab strip, the find bar, signal spies and
 * what the fake pages recorded. A row acts on the Explorer window in front when it is chosen, so
 * tests open or focus a window first.
 */
#include "Apps/Explorer/Menus/ExplorerMenus.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/SystemState/SystemState.h"

#include "BrowserTesting.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>

using namespace BrowserTesting;

namespace {

// Explorer's services over the fake engine beside a system state whose window table the menus
// read.
struct ExplorerMenusFixture
{
    // The order of these members matters: parts is built from the world's clock, and system from
    // that clock and three members of parts. Each must be constructed after what it uses and
    // destroyed before it.
    World world;
    SystemParts parts{world.clock};
    SystemState system{world.clock, parts.defaults, parts.localization, parts.confirm};

    // The window table and the browser services are built separately. Without this registration
    // the table would not be told of the Explorer's windows, which openWindow and the menus reach
    // through it.
    ExplorerMenusFixture()
    {
        system.windows().apps().registerWindows(AppID::explorer, world.services->windows());
    }
    // Key of the window openWindow opened last. It is empty until then, so a test must call
    // openWindow before it dereferences this to focus that window again.
    std::optional<WindowKey> lastWindow;

    WindowTable &windows() { return system.windows(); }
    ExplorerModel &main() { return *world.services->mainModel(); }

    // A browser window of its own model, with tabs loaded at example.org/<letter>, the given one
    // selected; it comes to the front.
    ExplorerModel &openWindow(const QString &letters, QChar selected, bool isPrivate = false)
    {
        ExplorerModel *model = world.services->newWindowModel(isPrivate);
        fill(*model, letters, selected);
        lastWindow = windows().apps().openWindow(AppID::explorer, {.model = model});
        return *model;
    }

    // Tops the model up to one tab per letter, then gives tab i the letter i. A new model starts
    // with one tab, so "ABC" adds two; surplus tabs would stay. The selected letter must occur in
    // letters, or indexOf gives -1 and the lookup is out of range.
    static void fill(ExplorerModel &model, const QString &letters, QChar selected)
    {
        // Each tab is put after the current last one, so the strip order follows the letters
        // whatever is selected.
        for (qsizetype i = model.tabCount(); i < letters.size(); ++i)
            model.newTab(std::nullopt, nullptr, false, model.tabs().last());
        for (qsizetype i = 0; i < letters.size(); ++i) {
            const QUrl url(QStringLiteral("https://example.org/") + letters.at(i));
            // The load only asks for the address; the navigate call plays the engine's part and
            // reports the page as arrived, with the letter as its title.
            model.tabs().at(i)->load(url);
            World::page(*model.tabs().at(i)).navigate(url, letters.at(i));
        }
        model.select(model.tabs().at(letters.indexOf(selected)));
    }

    // Any title other than File or View gives the History menu, so a misspelt title is not caught
    // here. A null mainModel stands for a browser without its main window.
    QList<MenuItem> menu(const QString &title, ExplorerModel *mainModel)
    {
        if (title == u"File")
            return ExplorerMenus::file(windows(), mainModel);
        if (title == u"View")
            return ExplorerMenus::view(windows(), mainModel);
        return ExplorerMenus::history(windows(), mainModel);
    }

    // Builds the menu anew for each choice. To test a menu that was made earlier, keep the list
    // and pass it to the static overload.
    void choose(const QString &title, const QString &row) { choose(menu(title, &main()), row); }

    // Runs the first button with exactly this title. The enabled flag is not looked at, so the
    // action of a disabled row runs too, which lets tests check that an action does nothing by
    // itself.
    static void choose(const QList<MenuItem> &items, const QString &row)
    {
        for (const MenuItem &item : items) {
            if (item.kind == MenuItem::Kind::button && item.title == row) {
                item.action();
                return;
            }
        }
        // By default QFAIL returns from this function only: the test is marked as failed, but the
        // caller carries on with its next line.
        QFAIL(qPrintable(QStringLiteral("no row ") + row));
    }
};

// "-" for a separator, else the title, its shortcut after a tab and " off" when disabled.
QStringList rows(const QList<MenuItem> &items)
{
    QStringList lines;
    for (const MenuItem &item : items) {
        if (item.kind == MenuItem::Kind::separator) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line = item.title;
        if (item.shortcut)
            line += u'\t' + *item.shortcut;
        if (!item.enabled)
            line += QStringLiteral(" off");
        lines << line;
    }
    return lines;
}

// The last part of each tab's address in strip order, "_" for a start page; the selected one in
// brackets.
QString strip(ExplorerModel &model)
{
    // With tabs A, B and a start page, B selected, the result is "A[B]_". A model without tabs
    // gives an empty string.
    QString text;
    for (BrowserTab *tab : model.tabs()) {
        const QString name = tab->isHome() ? QStringLiteral("_") : tab->address().section(u'/', -1);
        text += tab == model.currentTab() ? u'[' + name + u']' : name;
    }
    return text;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name without that
// ending once for each row it added.
class ExplorerMenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected lists are written in the format of rows(), so one comparison covers order,
    // separators, shortcuts and the disabled mark.
    void rowsAndWhatDisablesThem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<QStringList>("rows");
        const QStringList file{"New Tab\t⌘T", "New Window", "New Private Window\t⇧⌘N", "-",
                               "Reopen Closed Tab\t⇧⌘T", "Close Tab\t⌘W", "Close Other Tabs", "Duplicate Tab"};
        const QStringList view{"Reload Page", "Stop", "-", "Actual Size", "Zoom In", "Zoom Out", "-", "Find…\t⌘F",
                               "Find Next\t⌘G", "Find Previous\t⇧⌘G", "-", "Show Next Tab", "Show Previous Tab"};
        const QStringList history{"Back\t⌘[", "Forward\t⌘]", "explorer.home"};
        QTest::newRow("File") << "File" << true << file;
        QTest::newRow("View") << "View" << true << view;
        QTest::newRow("History") << "History" << true << history;
        // Without the browser's main window there is nothing for a tab command to act on; new
        // windows still open.
        QTest::newRow("File, no window") << "File" << false
                                         << QStringList{"New Tab\t⌘T off", "New Window", "New Private Window\t⇧⌘N",
                                                        "-", "Reopen Closed Tab\t⇧⌘T off", "Close Tab\t⌘W off",
                                                        "Close Other Tabs off", "Duplicate Tab off"};
        QTest::newRow("History, no window") << "History" << false
                                            << QStringList{"Back\t⌘[ off", "Forward\t⌘] off", "explorer.home off"};
    }
    // No window is opened in either case and the world's main model exists in both, so the
    // disabled rows follow from the null argument alone.
    void rowsAndWhatDisablesThem()
    {
        QFETCH(QString, title);
        QFETCH(bool, withModel);
        ExplorerMenusFixture f;
        QTEST(rows(f.menu(title, withModel ? &f.main() : nullptr)), "rows");
    }

    // Guards against rows that bind to a window when the menu is built. They have to look up the
    // front window when their action runs.
    void commandsActOnTheFrontWindowWhenChosen()
    {
        ExplorerMenusFixture f;
        ExplorerMenusFixture::fill(f.main(), QStringLiteral("AB"), u'A');
        f.windows().open(AppID::explorer);
        f.world.clock.advance(0);
        ExplorerModel &other = f.openWindow(QStringLiteral("XY"), u'Y');

        // Made while the other window is in front, chosen once the Explorer window is.
        const QList<MenuItem> file = f.menu(QStringLiteral("File"), &f.main());
        f.windows().focus(WindowKey::app(AppID::explorer));
        ExplorerMenusFixture::choose(file, QStringLiteral("Close Tab"));
        // Closing A selects B. The other window was in front when the menu was made, yet keeps
        // both its tabs.
        QCOMPARE(strip(f.main()), QStringLiteral("[B]"));
        QCOMPARE(strip(other), QStringLiteral("X[Y]"));

        f.windows().focus(*f.lastWindow);
        f.choose(QStringLiteral("File"), QStringLiteral("Close Tab"));
        QCOMPARE(strip(other), QStringLiteral("[X]"));

        // The settings window is an Explorer window without tabs of its own: the main window's.
        f.windows().openExplorerSettings();
        f.choose(QStringLiteral("File"), QStringLiteral("Duplicate Tab"));
        // The main window held only B, so the copy lands after it and is selected. The other
        // browser window was in front just before and must stay as it was.
        QCOMPARE(strip(f.main()), QStringLiteral("B[B]"));
        QCOMPARE(strip(other), QStringLiteral("[X]"));
    }

    // Each row starts from "A[B]C". Closing B selects its right neighbour C, a duplicate or a new
    // tab goes in after B and is selected, and next and previous move the selection by one.
    void tabCommands_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("strip");
        QTest::newRow("close") << "File" << "Close Tab" << "A[C]";
        QTest::newRow("close others") << "File" << "Close Other Tabs" << "[B]";
        QTest::newRow("duplicate") << "File" << "Duplicate Tab" << "AB[B]C";
        QTest::newRow("new tab") << "File" << "New Tab" << "AB[_]C";
        QTest::newRow("next") << "View" << "Show Next Tab" << "AB[C]";
        QTest::newRow("previous") << "View" << "Show Previous Tab" << "[A]BC";
    }
    void tabCommands()
    {
        QFETCH(QString, title);
        QFETCH(QString, row);
        ExplorerMenusFixture f;
        // The menu is still built with the main model, but this window is now in front, so the
        // command has to land here.
        ExplorerModel &model = f.openWindow(QStringLiteral("ABC"), u'B');
        f.choose(title, row);
        QTEST(strip(model), "strip");
    }

    void aNewTabInAPrivateWindowIsOfItsSessionAndAsksForTheAddressField()
    {
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("A"), u'A', true);
        // Only the difference is checked below, so the starting value of the token does not
        // matter.
        const int token = model.focusAddressToken();
        f.choose(QStringLiteral("File"), QStringLiteral("New Tab"));
        QCOMPARE(model.tabCount(), 2);
        QCOMPARE(model.currentTab()->privateSession(), model.privateSession());
        QCOMPARE(model.focusAddressToken(), token + 1);
    }

    void closedTabsComeBack()
    {
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("AB"), u'B');
        f.choose(QStringLiteral("File"), QStringLiteral("Close Tab"));
        f.choose(QStringLiteral("File"), QStringLiteral("Reopen Closed Tab"));
        QCOMPARE(model.tabCount(), 2);
        // The test makes no navigate call after reopening, so the address has to come from the
        // remembered entry.
        QCOMPARE(model.currentTab()->address(), QStringLiteral("https://example.org/B"));
    }

    void pageCommandsReachTheCurrentPage()
    {
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("AB"), u'B');
        FakePage &page = World::page(*model.currentTab());
        page.back = true;
        f.choose(QStringLiteral("View"), QStringLiteral("Reload Page"));
        f.choose(QStringLiteral("View"), QStringLiteral("Stop"));
        f.choose(QStringLiteral("History"), QStringLiteral("Back"));
        f.choose(QStringLiteral("History"), QStringLiteral("Forward"));
        QCOMPARE(page.reloads, 1);
        QCOMPARE(page.stops, 1);
        QCOMPARE(page.backs, 1);
        QCOMPARE(page.forwards, 1);
        // Tab A is in the same window but not selected; its count of 0 shows that the reload went
        // to the current page alone.
        QCOMPARE(World::page(*model.tabs().first()).reloads, 0);

        // Without a homepage Home shows the start page.
        f.choose(QStringLiteral("History"), QStringLiteral("explorer.home"));
        QVERIFY(model.currentTab()->isHome());
    }

    // One step takes 1.0 to 1.1. At 0.3 a step out and at 3.0 a step in change nothing, while
    // Actual Size goes straight to 1.0 from wherever the zoom was.
    void zoomStaysWithinItsLimits_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("zoom");
        QTest::newRow("in") << 1.0 << "Zoom In" << 1.1;
        QTest::newRow("out at the least") << 0.3 << "Zoom Out" << 0.3;
        QTest::newRow("in at the most") << 3.0 << "Zoom In" << 3.0;
        QTest::newRow("actual size") << 2.4 << "Actual Size" << 1.0;
    }
    void zoomStaysWithinItsLimits()
    {
        QFETCH(double, start);
        QFETCH(QString, row);
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("A"), u'A');
        model.currentTab()->setZoom(start);
        f.choose(QStringLiteral("View"), row);
        // Doubles are compared with a small relative tolerance, so the stepped 1.1 need not match
        // to the last bit.
        QTEST(model.currentTab()->zoom(), "zoom");
    }

    void findShowsTheBarAndSearchesTheCurrentPage()
    {
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("AB"), u'B');
        QSignalSpy shown(model.find(), &ExplorerFind::visibleChanged);
        f.choose(QStringLiteral("View"), QStringLiteral("Find…"));
        // Choosing Find again must leave the bar up. If the row toggled it, the bar would be
        // hidden and the spy would count 2 changes.
        f.choose(QStringLiteral("View"), QStringLiteral("Find…"));
        QVERIFY(model.find()->visible());
        QCOMPARE(shown.count(), 1);

        model.find()->setText(QStringLiteral("word"));
        f.choose(QStringLiteral("View"), QStringLiteral("Find Next"));
        f.choose(QStringLiteral("View"), QStringLiteral("Find Previous"));
        const QList<FakePage::Find> &finds = World::page(*model.currentTab()).finds;
        // Two searches for two choices also shows that setting the text sent none by itself.
        QCOMPARE(finds.size(), 2);
        QCOMPARE(finds.at(0).backwards, false);
        QCOMPARE(finds.at(1).backwards, true);
    }

    // Reading the current tab used to make one: a window without tabs got a tab only to have it
    // closed again.
    void tabCommandsOnAWindowWithoutTabsDoNothing()
    {
        ExplorerMenusFixture f;
        ExplorerModel &model = f.openWindow(QStringLiteral("A"), u'A');
        // Closing the only tab would put a fresh start page in its place, so the tab is removed
        // through the tabs model to get down to zero tabs.
        model.tabsModel()->remove(0);
        // The spy is created after the removal, so any change it counts comes from the commands
        // below.
        QSignalSpy changes(&model, &ExplorerModel::tabsChanged);
        for (const QString &row : {QStringLiteral("Close Tab"), QStringLiteral("Close Other Tabs"),
                                   QStringLiteral("Duplicate Tab")})
            f.choose(QStringLiteral("File"), row);
        for (const QString &row : {QStringLiteral("Reload Page"), QStringLiteral("Zoom In"),
                                   QStringLiteral("Find Next")})
            f.choose(QStringLiteral("View"), row);
        f.choose(QStringLiteral("History"), QStringLiteral("explorer.home"));
        QCOMPARE(model.tabCount(), 0);
        QCOMPARE(changes.count(), 0);
        // A tab made and closed again would leave the count at 0, so the closed list and the spy
        // are checked as well.
        QVERIFY(model.closed().isEmpty());
    }
};

ORVO_TEST_MAIN(ExplorerMenusTest)
#include "tst_explorermenus.moc"
