/*
 * Drives the History panel with real mouse and key events and checks its rows, sections, search,
 * removal and menus. Each test starts from an emptied history, records visits at times set on a
 * manual clock, then reads back what the panel shows through items found by object name. The panel
 * fills and filters in its own time, so most checks on the list retry until it matches. The
 * services, browser runtime and scene depend on one another, so init() and cleanup() build and
 * drop them in a fixed order.
 */
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Menus/ContextMenuCenter.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QJSValue>
#include <QQuickItem>
#include <QSignalSpy>

namespace {

// The panel's signals end up in two window properties: opened keeps the last address and closes
// counts the requests to close. Nothing here hides the panel on a close, so a test can go on
// reading it.
const char kHistoryPanelScene[] = R"(
import QtQuick
import OrvoOS
Window {
    id: window
    width: 800
    height: 600
    visible: true
    property url opened
    property int closes: 0
    HistoryPanel {
        x: 380
        y: 20
        width: implicitWidth
        height: implicitHeight
        onOpen: address => window.opened = address
        onClose: window.closes += 1
    }
    RightClickRouter { anchors.fill: parent; z: 29; system: SystemState }
    ContextMenuOverlay { anchors.fill: parent; z: 30 }
}
)";

// Mid-afternoon, so a visit two hours earlier (13:00) still falls on the same day, while one and
// three days back give 14 and 12 June.
const QDateTime kNow(QDate(2026, 6, 15), QTime(15, 0));

using SceneQuery::centreOf;

} // namespace

// The History panel in a plain window over the real history, with a clock the test sets.
class HistoryPanelSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock comes first because the services keep a pointer to it, and the browser is started
    // before the scene that shows its history. Clearing waits for loading to finish, so loaded
    // entries are removed too and every test counts from zero.
    void init()
    {
        clock = std::make_unique<ManualClock>(kNow);
        services = std::make_unique<TestServices>(clock.get());
        runtime = std::make_unique<ChromiumRuntime>(ChromiumRuntime::Options{});
        services->root().startBrowser(*runtime);
        history().waitUntilLoaded();
        history().clear();
        scene = std::make_unique<QmlScene>(kHistoryPanelScene, services->root());
        QVERIFY(scene->active());
    }
    // Goes from user to used: the open menu and the scene before the services they work on, the
    // services before the runtime they were started with, the clock last. Leaving this to the
    // members' own destruction would drop the runtime before the services.
    void cleanup()
    {
        services->root().menus().close();
        scene.reset();
        services.reset();
        runtime.reset();
        clock.reset();
    }

    void anEmptyHistory()
    {
        QTRY_VERIFY(scene->named("historyEmpty")->isVisible());
        QCOMPARE(text("historyEmptyTitle"), QStringLiteral("No History"));
        QCOMPARE(text("historyEmptyLine"), QStringLiteral("Pages you visit appear here."));
        // Spaces list every entry (the search trims them) but the texts follow what was typed.
        typeQuery("  ");
        QCOMPARE(text("historyEmptyTitle"), QStringLiteral("No Results"));
        QCOMPARE(text("historyEmptyLine"), QStringLiteral("Try a different search."));
    }

    // Days become sections, newest first; typing searches and Escape clears the search.
    void sectionsAndSearch()
    {
        visit(QStringLiteral("https://old.example/"), QStringLiteral("Old"), kNow.addDays(-3));
        visit(QStringLiteral("https://yesterday.example/"), QStringLiteral("Yesterday's"), kNow.addDays(-1));
        visit(QStringLiteral("https://www.news.example/a"), QString(), kNow.addSecs(-7200));
        visit(QStringLiteral("https://shop.example/"), QStringLiteral("Shop"), kNow.addSecs(-60));
        QTRY_COMPARE(rowTitles(), (QStringList{"Shop", "news.example", "Yesterday's", "Old"}));
        const QStringList sections = sectionLabels();
        QCOMPARE(sections.mid(0, 2), (QStringList{"Today", "Yesterday"}));
        // Today holds two visits, so four rows make three sections. The oldest label is only
        // counted, not compared.
        QCOMPARE(sections.size(), 3);

        typeQuery("NEWS");
        QTRY_COMPARE(rowTitles(), QStringList{"news.example"});
        typeQuery("nothing like it");
        QTRY_VERIFY(scene->named("historyEmpty")->isVisible());
        QCOMPARE(text("historyEmptyTitle"), QStringLiteral("No Results"));
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QTRY_COMPARE(rowTitles().size(), 4);
    }

    // The pointer over a row puts the remove button in place of its time; the next row takes the
    // highlight; a click opens the entry and closes the panel.
    // A page's title is drawn as it stands, as every text from outside: markup in it neither
    // sizes its row nor fetches anything.
    void titlesAreDrawnAsTheyStand()
    {
        visit(QStringLiteral("https://plain.example/"), QStringLiteral("Plain"), kNow.addSecs(-120));
        visit(QStringLiteral("https://markup.example/"), QStringLiteral("<img height=850>"), kNow.addSecs(-60));
        QTRY_COMPARE(rowTitles(), (QStringList{"<img height=850>", "Plain"}));
        const QList<QQuickItem *> shown = rows();
        // An image 850 high would stretch the first row if its title were read as rich text; equal
        // heights show that it was not.
        QCOMPARE(shown.at(0)->height(), shown.at(1)->height());
    }

    // The rows are fetched again for each step, since an index means the place from the top at
    // that moment: index 1 is B until it is removed and A afterwards.
    void hoverRemoveAndOpen()
    {
        visit(QStringLiteral("https://a.example/"), QStringLiteral("A"), kNow.addSecs(-300));
        visit(QStringLiteral("https://b.example/"), QStringLiteral("B"), kNow.addSecs(-200));
        visit(QStringLiteral("https://c.example/"), QStringLiteral("C"), kNow.addSecs(-100));
        QTRY_COMPARE(rowTitles(), (QStringList{"C", "B", "A"}));
        QTest::mouseMove(scene->window.get(), centreOf(rows().at(0)));
        QTRY_VERIFY(SceneQuery::firstNamed(rows().at(0), "historyRemove")->isVisible());
        QTest::mouseMove(scene->window.get(), centreOf(rows().at(1)));
        QTRY_VERIFY(SceneQuery::firstNamed(rows().at(1), "historyRemove")->isVisible());
        // Checked without a retry: once the second row shows its button, the first must already
        // have lost its own.
        QVERIFY(!SceneQuery::firstNamed(rows().at(0), "historyRemove")->isVisible());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(SceneQuery::firstNamed(rows().at(1), "historyRemove")));
        QTRY_COMPARE(rowTitles(), (QStringList{"C", "A"}));
        // Removing an entry must not count as opening it, so the panel has not asked to close.
        QCOMPARE(scene->window->property("closes").toInt(), 0);

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(rows().at(1)) - QPoint(100, 0));
        QCOMPARE(scene->window->property("opened").toUrl(), QUrl(QStringLiteral("https://a.example/")));
        QCOMPARE(scene->window->property("closes").toInt(), 1);
    }

    // A row's menu removes every visit of its site, also those the search hides; Clear History's
    // menu clears everything.
    void removingASiteAndClearing()
    {
        visit(QStringLiteral("https://example.com/hidden"), QStringLiteral("Hidden"), kNow.addSecs(-400));
        visit(QStringLiteral("https://other.example/"), QStringLiteral("Other"), kNow.addSecs(-300));
        visit(QStringLiteral("https://www.example.com/found"), QStringLiteral("Found"), kNow.addSecs(-200));
        typeQuery("found");
        QTRY_COMPARE(rowTitles(), QStringList{"Found"});
        // A plain window has no window frame for the right-click router, so the row's own menu is
        // asked for and shown as the router would show it.
        QQuickItem *region = SceneQuery::firstNamed(rows().at(0), "historyRowMenu");
        // The region's items property is a script function, so the menu is made by calling it, and
        // the result is unpacked into the list that the menu centre takes.
        const QJSValue menu = region->property("items").value<QJSValue>().call();
        services->root().menus().show(menu.toVariant().value<MenuItems>().items, centreOf(rows().at(0)));
        QQuickItem *removeAll = nullptr;
        // The assignment sits inside the retried condition, so the search runs again on each try
        // and the pointer ends up at the row found last.
        QTRY_VERIFY((removeAll = menuRow(QStringLiteral("Remove All from example.com"))) != nullptr);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(removeAll));
        QCOMPARE(history().count(), 1);
        QCOMPARE(history().entries().first().title, QStringLiteral("Other"));

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("historyClearMenu")));
        QQuickItem *clearAll = nullptr;
        QTRY_VERIFY((clearAll = menuRow(QStringLiteral("Clear All History"))) != nullptr);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(clearAll));
        QCOMPARE(history().count(), 0);
        // The search has held "found" up to here, and a search without matches is titled No
        // Results, so that text must go before No History can appear.
        typeQuery("");
        QTRY_COMPARE(text("historyEmptyTitle"), QStringLiteral("No History"));
    }

private:
    BrowserHistory &history() { return services->root().browser()->history(); }
    // Sets the clock to the visit's time for the recording, then back to kNow, so that Today and
    // Yesterday are still counted from there. The tests record oldest first, so the expected lists
    // read in reverse of the calls.
    void visit(const QString &url, const QString &title, const QDateTime &when)
    {
        clock->setNow(when);
        history().record(QUrl(url), title);
        clock->setNow(kNow);
    }
    QString text(const char *name) { return scene->named(name)->property("text").toString(); }
    // Selects and deletes what the field holds before typing, so a query replaces the former one
    // instead of adding to it. The click gives the field the focus that the keys need.
    void typeQuery(const char *query)
    {
        QQuickItem *field = scene->named("historySearch");
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(field));
        QTest::keyClick(scene->window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(scene->window.get(), Qt::Key_Backspace);
        scene->type(query);
    }
    // Lays the list out first, then sorts from top to bottom, as the order in which items are
    // found need not be the order on screen. Comparing y() is right only while the rows share one
    // parent.
    QList<QQuickItem *> rows()
    {
        QQuickItem *list = scene->named("historyList");
        SceneQuery::polish(list);
        QList<QQuickItem *> shown = SceneQuery::visibleNamed(list, QStringLiteral("historyRow"));
        std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return shown;
    }
    QStringList rowTitles()
    {
        QStringList titles;
        for (QQuickItem *row : rows())
            titles.append(SceneQuery::firstNamed(row, "historyRowTitle")->property("text").toString());
        return titles;
    }
    QStringList sectionLabels()
    {
        QQuickItem *list = scene->named("historyList");
        SceneQuery::polish(list);
        QList<QQuickItem *> labels = SceneQuery::visibleNamed(list, QStringLiteral("historySectionLabel"));
        // Compares places in the scene, which holds even when each label has a parent of its own
        // and so a y() that says nothing about the others.
        std::sort(labels.begin(), labels.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return SceneQuery::texts(labels);
    }
    // Searches the whole window rather than the list, because the overlay that draws menus is a
    // sibling of the panel.
    QQuickItem *menuRow(const QString &title)
    {
        return SceneQuery::visibleNamedText(scene->window->contentItem(), QStringLiteral("rowTitle"), title);
    }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<TestServices> services;
    // Passed to startBrowser() by reference, so it has to stay alive for as long as the services
    // do.
    std::unique_ptr<ChromiumRuntime> runtime;
    std::unique_ptr<QmlScene> scene;
};

ORVO_TEST_MAIN(HistoryPanelSceneTest)
#include "tst_historypanel_scene.moc"
