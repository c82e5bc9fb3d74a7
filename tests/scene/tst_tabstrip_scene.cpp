/*
 * Drives real mouse presses, moves and clicks through two tab strips in an offscreen-sized scene
 * and checks the tab model, the chips on screen and the drag state against each other. A test
 * makes a window in the world, binds it to a strip with show(), waits for the chip width to
 * settle, and only then works out positions from chips. Two clocks are in play: the world's clock
 * moves only when a test advances it, while the QTRY macros wait in real time for animations.
 * Checks without QTRY therefore state that something holds at once.
 */
#include "Apps/Explorer/Tabs/TabStripController.h"

#include "../unit/TabTesting.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QLineF>
#include <QPointer>
#include <QQuickItem>

using namespace TabTesting;

namespace {

// Two browser windows' strips, one above the other, and the ghost over everything, as the desktop
// draws it. The strips lie at x 0, 1000 wide: chips from x 88.
const char *kStrips = R"(
import QtQuick
import OrvoOS

Window {
    width: 1200
    height: 700
    visible: true
    property alias upperMinimized: upperBudget.minimized

    WindowBudget { id: upperBudget; focused: true }
    TabStrip {
        objectName: "upper"
        y: 100
        width: 1000
        leadingInset: 88
        WindowEnvironment.renderBudget: upperBudget.budget
    }
    TabStrip {
        objectName: "lower"
        y: 450
        width: 1000
        leadingInset: 88
    }
    DraggedTabGhost {
        anchors.fill: parent
    }
}
)";

// The y a pointer keeps to while it moves along the upper strip: the strip's top at 100, 7 down to
// the chips, then half of 35, which gives 124.5.
constexpr double kUpperRow = 100 + 7 + 35 / 2.0;

// One test's world and the scene that draws it, with helpers that turn tabs into chips and scene
// positions.
struct TabStripScene
{
    // Must stay declared before scene: members are built in this order and scene's initializer
    // uses world.services. Destruction runs the other way, so the scene goes while the services
    // still exist.
    TabWorld world;
    QmlScene scene{kStrips, world.services.root()};

    // Shows the window's tabs in the named strip.
    TabStripController *show(const char *name, const std::pair<WindowKey, ExplorerModel *> &window)
    {
        QQuickItem *strip = scene.named(name);
        strip->setProperty("model", QVariant::fromValue(window.second));
        strip->setProperty("windowKey", window.first.toString());
        // Chips that come and go after the first ones are on screen grow in and shrink away.
        if (!QTest::qWaitFor([&] { return strip->property("settledModel").value<ExplorerModel *>() == window.second; },
                             OrvoTest::kWaitMs))
            QTest::qFail("the strip never settled its first chips", __FILE__, __LINE__);
        // Reached even after a timeout: qFail records the failure but does not leave this
        // function, so the caller goes on with whatever controller the strip has.
        return strip->property("controller").value<TabStripController *>();
    }

    // Looks the chip up afresh on each call, so the result follows chips that are made or
    // destroyed between calls. Null when no strip in the scene shows the tab; chips that are
    // leaving carry another name and are not found here.
    QQuickItem *chip(BrowserTab *tab) const
    {
        // Delegates live in the visual tree only.
        const QList<QQuickItem *> found =
            SceneQuery::named(scene.window->contentItem(), QStringLiteral("tabChip-") + tab->idText());
        return found.isEmpty() ? nullptr : found.first();
    }

    // Needs a tab with a chip on screen, since the lookup is not checked for null. Mapping to the
    // scene takes in the strip's own offset, so the point can go straight to the mouse functions.
    QPointF centre(BrowserTab *tab) const
    {
        QQuickItem *item = chip(tab);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

    // Holds the pointer down at from and moves it to to in ten steps, 20 ms apart.
    void drag(QPointF from, QPointF to)
    {
        // The button is still down on return, so a test can look at the state in mid-drag;
        // release() has to follow to end it.
        QWindow *window = scene.window.get();
        QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 10; ++i) {
            // Time moves before each pointer move, so ten moves take 200 ms on the world's clock
            // and no two share a moment.
            world.clock.advance(20);
            QTest::mouseMove(window, (from + (to - from) * i / 10).toPoint());
        }
    }

    void release(QPointF at) { QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, at.toPoint()); }

    // The chips of closed or moved-out tabs still shrinking away, on either strip.
    QList<QQuickItem *> leaving() const
    {
        return SceneQuery::named(scene.window->contentItem(), QStringLiteral("leavingTabChip"));
    }

    // Like centre(), needs the tab's chip to exist. The caller has to bring the button into view
    // first, by hovering or selecting.
    QPointF closeButton(BrowserTab *tab) const
    {
        QQuickItem *close = chip(tab)->findChild<QQuickItem *>(QStringLiteral("chipClose"));
        return close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    }
};

} // namespace

class TabStripSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A reorder has two stages: during the drag the strip only names a target, and the model's
    // order is read once the chip has been let go and 180 ms have passed.
    void aChipDraggedAlongTheStripReordersTheTabs()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("ABCD"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        BrowserTab *a = model->tabs().first();
        QTRY_COMPARE(strip->chipWidth(), 178.5);
        // The chip that follows the pointer is made by the first drag.
        QVERIFY(!s.scene.named("floatingTabChip"));

        // Chips stand 182.5 apart, 178.5 wide with a gap of 4. The third slot starts at 88 + 365 =
        // 453, so x 543 is near its middle and the target index, counted from 0, is 2.
        const QPointF target(88 + 182.5 * 2 + 90, kUpperRow);
        s.drag(s.centre(a), target);
        QCOMPARE(strip->dragTarget(), 2);
        QVERIFY(s.scene.named("floatingTabChip")->isVisible());
        // The chip's own item stays in the strip but is invisible, as the floating chip stands in
        // for it.
        QCOMPARE(s.chip(a)->opacity(), 0.0);
        QVERIFY(s.world.system().pages().tabDragging());
        s.release(target);
        s.world.clock.advance(180);
        QCOMPARE(TabWorld::order(model), QStringLiteral("BCAD"));
        QCOMPARE(model->selectedTab(), a);
        QVERIFY(!s.world.system().pages().tabDragging());
        QTRY_VERIFY(!s.scene.named("floatingTabChip")->isVisible());
        // A comes to rest in the third slot, at x 453, matching its place in BCAD.
        QTRY_COMPARE(s.chip(a)->x(), 88 + 182.5 * 2);
    }

    void aChipDraggedOutShowsTheGhostAndOpensAWindow()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("ABC"));
        TabStripController *strip = s.show("upper", window);
        BrowserTab *c = window.second->tabs().at(2);
        QTRY_COMPARE(strip->chipWidth(), 178.5);

        // Between the strips: below the upper one at y 100 and above the lower one at 450, so the
        // drop lands on neither.
        const QPointF away(600, 330);
        s.drag(s.centre(c), away);
        QQuickItem *ghost = s.scene.named("draggedTabGhost");
        QTRY_VERIFY(ghost->isVisible());
        QCOMPARE(ghost->mapToScene(QPointF(ghost->width() / 2, ghost->height() / 2)), away);
        QCOMPARE(s.scene.named("draggedTabTitle")->property("text").toString(), QStringLiteral("C"));
        // Dragged out of the strip, the chip stays faintly visible, unlike the one dragged along
        // it, which has opacity 0.
        QCOMPARE(s.chip(c)->opacity(), 0.25);
        s.release(away);
        // Its chip leaves the strip from where it was, no more opaque than while dragged out.
        QCOMPARE(s.leaving().size(), 1);
        QCOMPARE(s.leaving().first()->x(), 88 + 182.5 * 2);
        QVERIFY(s.leaving().first()->opacity() <= 0.25);

        QVERIFY(!s.world.system().pages().draggedTab());
        QCOMPARE(TabWorld::order(window.second), QStringLiteral("AB"));
        // The dropped tab's new window is expected in front already, with no time passed on the
        // world's clock since the release.
        const WindowKey front = *s.world.system().windows().frontWindow();
        const WindowTable &windows = s.world.system().windows();
        QCOMPARE(BrowserWindows::shownModel(windows, front, nullptr)->tabs(), QList<BrowserTab *>{c});
        // Longer than the 180 ms the reorder test allows after a release, so a late change to the
        // old window's tabs would show here.
        s.world.clock.advance(300);
        QCOMPARE(TabWorld::order(window.second), QStringLiteral("AB"));
        QTRY_VERIFY(s.leaving().isEmpty());
        QVERIFY(!s.scene.named("floatingTabChip")->isVisible());
    }

    void aChipDroppedOnAnotherWindowsStripOpensAWindowOfItsOwn()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto upper = s.world.window(QStringLiteral("AB"));
        const auto lower = s.world.window(QStringLiteral("XY"));
        s.show("upper", upper);
        TabStripController *lowerStrip = s.show("lower", lower);
        QTRY_COMPARE(lowerStrip->chipWidth(), 178.5);
        BrowserTab *b = upper.second->tabs().at(1);

        // 20 below the lower strip's top, and over its second chip, which spans x 270.5 to 449.
        // Even a drop right on a chip must not add the tab to that window.
        const QPointF overLower(300, 450 + 20);
        s.drag(s.centre(b), overLower);
        QVERIFY(s.world.system().pages().draggedTab());
        s.release(overLower);
        QCOMPARE(TabWorld::order(lower.second), QStringLiteral("XY"));
        QCOMPARE(TabWorld::order(upper.second), QStringLiteral("A"));
        const WindowKey front = *s.world.system().windows().frontWindow();
        QVERIFY(front != lower.first);
        const WindowTable &windows = s.world.system().windows();
        QCOMPARE(BrowserWindows::shownModel(windows, front, nullptr)->tabs(), QList<BrowserTab *>{b});
        QTRY_VERIFY(s.leaving().isEmpty());
        // Neither strip is bound to the new window, so b has no chip in this scene once the old
        // one has finished leaving.
        QVERIFY(s.chip(b) == nullptr);
    }

    void clicksSelectCloseAndAddTabs()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("ABC"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        QTRY_COMPARE(strip->chipWidth(), 178.5);
        BrowserTab *b = model->tabs().at(1);

        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {}, s.centre(b).toPoint());
        QCOMPARE(model->selectedTab(), b);
        QQuickItem *close = s.chip(b)->findChild<QQuickItem *>(QStringLiteral("chipClose"));
        QCOMPARE(close->opacity(), 1.0);
        QCOMPARE(s.chip(model->tabs().first())->findChild<QQuickItem *>(QStringLiteral("chipClose"))->opacity(), 0.0);
        const QPointF x = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {}, x.toPoint());
        QCOMPARE(TabWorld::order(model), QStringLiteral("AC"));

        QQuickItem *plus = s.scene.named("newTabButton");
        // Two chips are left, so the button ends at 88 + 365 = 453. The click has to wait for
        // that, as its point is taken from where the button stands.
        QTRY_COMPARE(plus->x(), 88 + 182.5 * 2);
        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {},
                          plus->mapToScene(QPointF(13, 13)).toPoint());
        QCOMPARE(model->tabCount(), 3);
        QVERIFY(model->selectedTab()->isHome());
    }

    // Both rows expect the same order, place and timing of the click; only the width of the
    // leaving chip differs.
    void aClosedChipShrinksAwayWhereItWas_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }

    void aClosedChipShrinksAwayWhereItWas()
    {
        QFETCH(bool, reduceMotion);
        TabStripScene s;
        QVERIFY(s.scene.ready());
        s.world.system().preferences().setReduceMotion(reduceMotion);
        const auto window = s.world.window(QStringLiteral("ABCD"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        QTRY_COMPARE(strip->chipWidth(), 178.5);
        BrowserTab *b = model->tabs().at(1);
        BrowserTab *c = model->tabs().at(2);

        // B is not selected: the pointer over it shows its close button.
        const QPointF where = s.centre(b);
        // Starts outside the strips, so that the next move enters the chip from elsewhere wherever
        // the pointer was before.
        QTest::mouseMove(s.scene.window.get(), QPoint(5, 5));
        QTest::mouseMove(s.scene.window.get(), where.toPoint());
        QTRY_COMPARE(s.chip(b)->findChild<QQuickItem *>(QStringLiteral("chipClose"))->opacity(), 1.0);
        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {}, s.closeButton(b).toPoint());
        QCOMPARE(TabWorld::order(model), QStringLiteral("ACD"));
        // The others take their new places at once; the closed one's tab is gone for good.
        QCOMPARE(s.chip(c)->x(), 88 + 182.5);
        TabWorld::settle();

        QCOMPARE(s.leaving().size(), 1);
        // The strip destroys this item when its exit ends, and QPointer then turns null instead of
        // dangling.
        const QPointer<QQuickItem> gone = s.leaving().first();
        QCOMPARE(gone->findChild<QQuickItem *>(QStringLiteral("chipTitle"))->property("text").toString(),
                 QStringLiteral("B"));
        QCOMPARE(gone->findChild<QQuickItem *>(QStringLiteral("chipClose"))->opacity(), 1.0);
        // A click on it reaches the chip that took the slot.
        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {}, where.toPoint());
        QCOMPARE(model->selectedTab(), c);
        // The chip is still there, so the click went through it and did not merely arrive after it
        // had gone.
        QVERIFY(gone);

        // The null test keeps the wait from touching a destroyed item; the next line then fails if
        // the exit ended before it was seen under way.
        QTRY_VERIFY(!gone || gone->opacity() < 0.95);
        QVERIFY(gone);
        // Mapping the rectangle to the scene includes any scaling, so this is the size as drawn,
        // which the item's own width would not tell.
        const QRectF drawn = gone->mapRectToScene(QRectF(0, 0, gone->width(), gone->height()));
        QVERIFY(QLineF(drawn.center(), where).length() < 0.01);
        // With reduced motion the chip fades at its full width; otherwise it also narrows about
        // its fixed centre.
        if (reduceMotion)
            QCOMPARE(drawn.width(), 178.5);
        else
            QVERIFY(drawn.width() < 178.5);
        QTRY_VERIFY(s.leaving().isEmpty());
        // Titles of A, C and D only: the leaving chip's title must be gone from the row as well.
        QCOMPARE(SceneQuery::named(s.scene.named("tabRow"), QStringLiteral("chipTitle")).size(), 3);
    }

    void manyClosesInARowLeaveNoChipBehind()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        // Twenty-one tabs, so that twenty closes leave exactly one.
        const auto window = s.world.window(QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        QTRY_VERIFY(strip->chipWidth() > 30);
        // As the Close Tab key repeated: each close lands once the chip before it has started to
        // leave, while it and the ones before it still shrink.
        for (int i = 0; i < 20; ++i) {
            model->close(model->selectedTab());
            // On an empty list the index is -1, for which value() gives null, so the check below
            // fails cleanly instead of reading out of range.
            const QPointer<QQuickItem> gone = s.leaving().value(s.leaving().size() - 1);
            QVERIFY(gone);
            QVERIFY(QTest::qWaitFor([&] { return !gone || gone->property("progress").toReal() > 0; },
                                    OrvoTest::kWaitMs));
        }
        QCOMPARE(TabWorld::order(model), QStringLiteral("U"));
        QVERIFY(!s.leaving().isEmpty());
        QTRY_VERIFY(s.leaving().isEmpty());
        QCOMPARE(SceneQuery::named(s.scene.named("tabRow"), QStringLiteral("chipTitle")).size(), 1);
    }

    void aHiddenWindowsChipsComeAndGoAtOnce()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("ABCD"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        QTRY_COMPARE(strip->chipWidth(), 178.5);

        // Hidden midway, an exit is cut short.
        model->close(model->tabs().at(1));
        QCOMPARE(s.leaving().size(), 1);
        // Reaches the strip through the alias: it sets the window budget's minimized, and the
        // upper strip takes its render budget from there.
        s.scene.window->setProperty("upperMinimized", true);
        TabWorld::settle();
        QVERIFY(s.leaving().isEmpty());

        model->close(model->tabs().at(1));
        BrowserTab *added = model->newTab(std::nullopt, nullptr, false, model->tabs().last());
        // Checked without waiting: with the window hidden, a close makes no leaving chip at all
        // and the new chip starts at full opacity.
        QVERIFY(s.leaving().isEmpty());
        QCOMPARE(s.chip(added)->opacity(), 1.0);
    }

    void aLoneChipIsNotDraggedAlongTheStrip()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("A"));
        TabStripController *strip = s.show("upper", window);
        BrowserTab *a = window.second->tabs().first();
        QTRY_COMPARE(strip->chipWidth(), 178.5);
        // The same point that opens a window for one of three tabs; here the only tab must start
        // neither kind of drag, and the window count stays at 1.
        s.drag(s.centre(a), {600, 330});
        QVERIFY(!s.world.system().pages().tabDragging());
        QVERIFY(!s.world.system().pages().draggedTab());
        s.release({600, 330});
        QCOMPARE(s.world.browser().windows().models().size(), 1);
    }

    void twoHundredTabsAreClippedWithoutScrolling()
    {
        TabStripScene s;
        QVERIFY(s.scene.ready());
        const auto window = s.world.window(QStringLiteral("A"));
        TabStripController *strip = s.show("upper", window);
        ExplorerModel *model = window.second;
        for (int i = 1; i < 200; ++i)
            model->newTab(std::nullopt, nullptr, false, model->tabs().last());
        // Chips stop narrowing at 30, which with the gap of 4 puts them 34 apart.
        QTRY_COMPARE(strip->chipWidth(), 30.0);
        QQuickItem *row = s.scene.named("tabRow");
        QVERIFY(row->clip());
        QCOMPARE(row->x(), 0.0);
        QCOMPARE(row->width(), 1000 - 8.5);
        // Narrow chips show their icon alone; the row runs on past the strip's end, new-tab
        // button and all.
        QQuickItem *first = s.chip(model->tabs().first());
        QVERIFY(!first->findChild<QQuickItem *>(QStringLiteral("chipTitle"))->isVisible());
        QVERIFY(!first->findChild<QQuickItem *>(QStringLiteral("chipClose"))->isVisible());
        // 88 + 6766 = 6854, far past the row's width of 991.5: the chips keep their places and are
        // cut off, not squeezed in or scrolled.
        QCOMPARE(s.chip(model->tabs().last())->x(), 88 + 34.0 * 199);
        QVERIFY(s.scene.named("newTabButton")->x() > row->width());
        // The last chip fully in view still selects its tab.
        BrowserTab *visible = model->tabs().at(25);
        QTest::mouseClick(s.scene.window.get(), Qt::LeftButton, {}, s.centre(visible).toPoint());
        QCOMPARE(model->selectedTab(), visible);
    }
};

// The moc include has to stay below the class, because Q_OBJECT in a .cpp file needs its generated
// code compiled in this same unit.
ORVO_TEST_MAIN(TabStripSceneTest)
#include "tst_tabstrip_scene.moc"
