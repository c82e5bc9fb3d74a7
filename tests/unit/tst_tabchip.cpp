/*
 * Checks the menu of a tab chip and what its commands do to tabs, windows and private sessions. A
 * test builds a TabWorld whose windows are spelled in letters, one page per letter, asks
 * TabMoves::chipMenu for the menu, looks up a row by its title and calls that row's action
 * directly. The outcome is read back from the models, the window table and the fake deck, which
 * lists the sessions that have ended. Private sessions get the longest checks: one must outlive
 * the window it began in for as long as a page still uses it.
 */
#include "Apps/Explorer/Tabs/TabMoves.h"

#include "TabTesting.h"
#include "TestMain.h"

using namespace TabTesting;

namespace {

// Points into the list passed in, so the result holds no longer than that list. A temporary menu
// is fine in row(chipMenu(...), title)->action(), because it lives to the end of the whole
// expression. The first match wins and an unknown title gives null; callers count on the row being
// there.
const MenuItem *row(const QList<MenuItem> &items, const QString &title)
{
    for (const MenuItem &item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

// Writes a separator as "-", so that one comparison covers the titles, their order and the places
// where the groups divide.
QStringList titles(const QList<MenuItem> &items)
{
    QStringList list;
    for (const MenuItem &item : items)
        list << (item.kind == MenuItem::Kind::separator ? QStringLiteral("-") : item.title);
    return list;
}

} // namespace

class TabChipTest : public QObject
{
    Q_OBJECT

private:
    static TabMoves::Window in(TabWorld &world, const std::pair<WindowKey, ExplorerModel *> &window)
    {
        // The order changes here: the pair holds the key first, while TabMoves::Window takes the
        // model before the key.
        return {world.system(), *window.second, window.first, world.main()};
    }

    static QList<MenuItem> moveRows(TabWorld &world, const std::pair<WindowKey, ExplorerModel *> &window, BrowserTab *tab)
    {
        // The rows are returned by value, so they outlive the menu they were found in.
        return row(TabMoves::chipMenu(in(world, window), tab), QStringLiteral("Move Tab to"))->items;
    }

private Q_SLOTS:
    void theMenuFollowsTheTabAndTheWindow_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<bool>("several");
        // No letters means a window with a single start page, which has no page to duplicate or
        // reload.
        QTest::newRow("a lone start page") << QString() << false << false;
        QTest::newRow("a lone page") << QStringLiteral("A") << true << false;
        QTest::newRow("a page among two") << QStringLiteral("AB") << true << true;
    }

    void theMenuFollowsTheTabAndTheWindow()
    {
        QFETCH(QString, letters);
        QFETCH(bool, onPage);
        QFETCH(bool, several);
        TabWorld world;
        const auto window = world.window(letters);
        const QList<MenuItem> menu = TabMoves::chipMenu(in(world, window), window.second->tabs().first());
        QCOMPARE(titles(menu), (QStringList{"New Tab to the Right", "Duplicate", "Reload", "-", "Move Tab to", "-",
                                            "Close Tab", "Close Other Tabs"}));
        QCOMPARE(row(menu, "Duplicate")->enabled, onPage);
        QCOMPARE(row(menu, "Reload")->enabled, onPage);
        QCOMPARE(row(menu, "Close Other Tabs")->enabled, several);
        QCOMPARE(row(menu, "Close Tab")->shortcut, QStringLiteral("⌘W"));
        // New Window depends on the same condition as Close Other Tabs: a lone tab already has a
        // window to itself.
        QCOMPARE(row(row(menu, "Move Tab to")->items, "New Window")->enabled, several);
    }

    void theMenuRunsItsCommandsOnTheChipsTab()
    {
        TabWorld world;
        const auto window = world.window(QStringLiteral("ABC"));
        ExplorerModel *model = window.second;
        BrowserTab *b = model->tabs().at(1);
        // The menu is built anew before each command, since the previous command changed the tabs.
        // The new start page, written "_", goes right after B and not to the end: ABC becomes
        // AB_C.
        row(TabMoves::chipMenu(in(world, window), b), "New Tab to the Right")->action();
        QCOMPARE(TabWorld::order(model), QStringLiteral("AB_C"));
        QCOMPARE(model->selectedTab(), model->tabs().at(2));
        // The start page is selected by now, yet B is the tab that stays: the command follows the
        // chip, not the selection.
        row(TabMoves::chipMenu(in(world, window), b), "Close Other Tabs")->action();
        QCOMPARE(TabWorld::order(model), QStringLiteral("B"));
        // Closing the last tab leaves a fresh start page in the model rather than no tab.
        row(TabMoves::chipMenu(in(world, window), b), "Close Tab")->action();
        QCOMPARE(TabWorld::order(model), QStringLiteral("_"));
    }

    void moveTabToListsOpenWindowsOfTheSamePrivacyFrontFirst()
    {
        TabWorld world;
        world.system().windows().open(AppID::explorer);
        const auto first = world.window(QStringLiteral("X"));
        const auto hidden = world.window(QStringLiteral("H"));
        // Windows open in the order X, H, Y, P, settings. Front first, and without X itself, P and
        // the settings, that leaves Y and then H.
        world.system().windows().minimize(hidden.first);
        const auto second = world.window(QStringLiteral("Y"));
        const auto secret = world.window(QStringLiteral("P"), true);
        world.system().windows().openExplorerSettings();

        // The settings window and the private window are passed over, a minimised window is not.
        QCOMPARE(titles(moveRows(world, first, first.second->tabs().first())),
                 (QStringList{"Y", "H", "New Tab", "-", "New Window"}));
        QCOMPARE(TabMoves::otherWindows(in(world, first)).first(), TabMoves::Target(second.first, second.second));
        QCOMPARE(row(moveRows(world, first, first.second->tabs().first()), "Y")->icon, QStringLiteral("macwindow"));
        // Without another private window: only New Window, without a separator.
        QCOMPARE(titles(moveRows(world, secret, secret.second->tabs().first())), QStringList{"New Window"});
    }

    void aMovedTabJoinsTheEndOfTheTargetAndTheTargetComesForward()
    {
        TabWorld world;
        const auto source = world.window(QStringLiteral("AB"));
        const auto target = world.window(QStringLiteral("XY"));
        // The target was opened last and would be in front anyway; with the source focused first,
        // the later check shows that the move brought it forward.
        world.system().windows().focus(source.first);
        BrowserTab *a = source.second->tabs().first();
        row(moveRows(world, source, a), "X")->action();
        QCOMPARE(TabWorld::order(target.second), QStringLiteral("XYA"));
        QCOMPARE(target.second->selectedTab(), a);
        QCOMPARE(a->owner(), target.second);
        QCOMPARE(*world.system().windows().frontWindow(), target.first);
        QCOMPARE(TabWorld::order(source.second), QStringLiteral("B"));
        QVERIFY(world.system().windows().windowState(source.first));
        QVERIFY(!BrowserTesting::World::page(*a).closed);
    }

    void theOnlyPrivateTabMovedToAnotherPrivateWindowKeepsItsSession()
    {
        TabWorld world;
        const auto source = world.window(QStringLiteral("A"), true);
        const auto target = world.window(QStringLiteral("X"), true);
        // The session and its text are copied before the move, because the source window closes
        // once its one tab has left.
        const QUuid session = *source.second->privateSession();
        const QString text = ChromiumRuntime::sessionText(session);
        BrowserTab *a = source.second->tabs().first();
        row(moveRows(world, source, a), "X")->action();

        // The emptied window closes; the moved tab's session lives on in the other window.
        QVERIFY(!world.system().windows().windowState(source.first));
        TabWorld::settle();
        QCOMPARE(TabWorld::order(target.second), QStringLiteral("XA"));
        QVERIFY(!BrowserTesting::fakeDeck().endedSessions.contains(text));
        QVERIFY(!BrowserTesting::World::page(*a).closed);
        QCOMPARE(a->privateSession(), session);
        // It ends with its last page.
        target.second->close(a);
        TabWorld::settle();
        // The window with X is still open, so the session hung on the moved tab and not on its new
        // window. The count also shows that it ended once, not twice.
        QCOMPARE(BrowserTesting::fakeDeck().endedSessions.count(text), 1);
    }

    void tabsTornOffAPrivateWindowKeepItsSessionUntilTheLastGoes()
    {
        TabWorld world;
        const auto source = world.window(QStringLiteral("ABC"), true);
        const QUuid session = *source.second->privateSession();
        const QString text = ChromiumRuntime::sessionText(session);
        WindowTable &windows = world.system().windows();
        // Both tabs are looked up before the first move, since C's index shifts once B has gone.
        BrowserTab *b = source.second->tabs().at(1);
        BrowserTab *c = source.second->tabs().at(2);

        // One through the menu's New Window, one dragged out of the strip.
        row(moveRows(world, source, b), "New Window")->action();
        const WindowKey bWindow = *windows.frontWindow();
        auto strip = world.strip(source.first, source.second, QRectF(100, 82.5, 1000, 42));
        // C now sits in slot 1: 188 is the left edge of the first chip, 182.5 a chip with its gap,
        // and 89 about half a chip.
        strip->dragMoved(c, {188 + 182.5 + 89, 103});
        // A second move within 1/60 s of the first would be passed over by the strip, so the clock
        // goes on by 20 ms.
        world.clock.advance(20);
        strip->dragMoved(c, {640, 400});
        strip->dragEnded(c, {640, 400});
        const WindowKey cWindow = *windows.frontWindow();
        QVERIFY(bWindow != cWindow);
        for (const WindowKey &key : {bWindow, cWindow}) {
            ExplorerModel *model = BrowserWindows::shownModel(windows, key, nullptr);
            QCOMPARE(model->privateSession(), session);
            QCOMPARE(model->tabCount(), 1);
        }

        // Closes A along with the source window. From here B and C alone keep the session going,
        // and it may end only when cWindow closes as well.
        windows.close(source.first);
        TabWorld::settle();
        QVERIFY(!BrowserTesting::fakeDeck().endedSessions.contains(text));
        QVERIFY(!BrowserTesting::World::page(*b).closed);
        QVERIFY(!BrowserTesting::World::page(*c).closed);
        windows.close(bWindow);
        TabWorld::settle();
        QVERIFY(!BrowserTesting::fakeDeck().endedSessions.contains(text));
        windows.close(cWindow);
        TabWorld::settle();
        QCOMPARE(BrowserTesting::fakeDeck().endedSessions.count(text), 1);
    }
};

ORVO_TEST_MAIN(TabChipTest)
#include "tst_tabchip.moc"
