/*
 * Opens menus from a right-click region, a picker and a menu button with simulated input, and
 * checks what is shown, highlighted and run. A click ends up in ContextMenuCenter, which holds the
 * open menu's id, location and state, and the overlay draws the rows. The scene's handlers append
 * to one log, so a test can compare the order of opening, closing and actions as well as their
 * number. Rows are found by title and are null until drawn, so a test waits for a row before it
 * points at it.
 */
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Kit/Controls/ControlLook.h"

#include "App/SystemServices.h"
#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The desktop's layers in small: a backdrop that counts its clicks, a region over it whose menu
// has every kind of row, the right-click router, a menu button and a picker, and the overlay.
const char *const kContextMenuScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 1000; height: 600; visible: true
    property var log: []
    property int backdropClicks: 0
    property string choice: "Medium"

    function note(text) { log = log.concat([text]) }

    MouseArea {
        anchors.fill: parent
        onClicked: backdropClicks += 1
        ContextMenuRegion {
            anchors.fill: parent
            menuLayer: -1
            items: () => [
                { title: "Open", action: () => note("Open " + (ContextMenuCenter.open ? "while open" : "after close")) },
                { title: "Disabled", enabled: false, action: () => note("Disabled") },
                { title: "Checked", checked: true },
                { title: "Checked Icon", checked: true, icon: "tag" },
                { title: "Blue Dot", icon: "dot:Blue" },
                { title: "Lower Dot", icon: "dot:blue" },
                { separator: true },
                { title: "More", items: [
                    { title: "Deeper", items: [{ title: "Deepest", action: () => note("Deepest") }] },
                    { title: "Inner", action: () => note("Inner") } ] },
                { tags: ["Red"], toggle: tag => note("tag " + tag) },
                { title: "Quick Look", shortcut: "Space" },
                { title: "Compress “" + "L".repeat(251) + ".txt”" }
            ]
            onOpened: note("opened")
            onClosed: note("closed")
        }
    }

    OrvoPicker {
        objectName: "picker"
        x: 600; y: 20
        options: ["Small", "Medium", "Large"]
        selection: choice
        onSelected: option => { choice = option; note("picked " + option) }
    }

    OrvoMenuButton {
        objectName: "menuButton"
        x: 600; y: 80
        width: 60; height: 20
        items: () => [{ title: "Button Command", action: () => note("Button Command") }]
        Rectangle { anchors.fill: parent; color: "grey" }
    }

    RightClickRouter { anchors.fill: parent; z: 29; system: SystemState }
    ContextMenuOverlay { anchors.fill: parent; z: 30 }
}
)";

} // namespace

class ContextMenuSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;
    // Borrowed from the scene. It must be fetched again whenever the scene is replaced, as
    // longPressOpensTheRegionsMenu() does.
    QQuickWindow *window = nullptr;

    ContextMenuCenter &center() { return scene->services().menus(); }
    // Reads the list afresh on each call, so a result kept from earlier doesn't grow with later
    // notes.
    QStringList log() const { return window->property("log").toStringList(); }

    // The shown row of that title: the row item, not its text.
    QQuickItem *row(const QString &title) const
    {
        // Climbs two parents from the title text to the row, so a change to the nesting inside a
        // row must be matched here. Null means that no such row is on screen, which the tests use
        // to tell that a submenu is closed.
        QQuickItem *text = SceneQuery::visibleNamedText(window->contentItem(), "rowTitle", title);
        return text ? text->parentItem()->parentItem() : nullptr;
    }
    QQuickItem *inRow(const QString &title, const QString &name) const
    {
        QQuickItem *found = row(title);
        // value(0) gives null for an empty list, so a row without the item and a missing row look
        // the same to the caller.
        return found ? SceneQuery::named(found, name).value(0) : nullptr;
    }
    QPoint centre(QQuickItem *item) const { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }
    // The row must already be on screen, since its centre is read without a check.
    void hover(const QString &title) { QTest::mouseMove(window, centre(row(title))); }
    bool highlighted(const QString &title) const
    {
        return inRow(title, "rowHighlight")->property("color").value<QColor>() == ControlLook::accent(scene->services().system().preferences().isDark());
    }

    // Waits for "Open", the first row of the region's menu, so the point must lie on the region
    // and not on the picker or the menu button.
    void openAt(QPoint point)
    {
        QTest::mouseClick(window, Qt::RightButton, {}, point);
        QTRY_VERIFY(row("Open"));
    }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kContextMenuScene);
        window = scene->window.get();
        QVERIFY(scene->active());
    }

    void cleanup()
    {
        // Done while the scene lives, because the centre belongs to the scene's services.
        center().close();
        scene.reset();
        window = nullptr;
    }

    void rightClickOpensAtThePointAndHoverHighlights()
    {
        openAt({100, 120});
        QCOMPARE(center().location(), std::optional(QPointF(100, 120)));
        QCOMPARE(log(), QStringList{"opened"});
        QQuickItem *menu = SceneQuery::firstNamed(window, "menuPanel");
        // The panel is drawn 2 points right of and below the click: (100, 120) becomes (102, 122),
        // while location() keeps the click itself.
        QCOMPARE(menu->mapToScene({0, 0}), QPointF(102, 122));
        QVERIFY(menu->width() >= 187);

        hover("Open");
        QTRY_VERIFY(highlighted("Open"));
        hover("Disabled");
        // Waiting for "Open" to lose its highlight shows that the move has been handled; only then
        // does the missing highlight on "Disabled" mean anything.
        QTRY_VERIFY(!highlighted("Open"));
        QVERIFY(!highlighted("Disabled"));
        QCOMPARE(row("Disabled")->opacity(), 0.4);
    }

    // A title with the longest name a file may have keeps its start and end, and the menu stays
    // narrower than a small screen.
    void aLongTitleIsElidedInTheMiddle()
    {
        openAt({100, 120});
        // Must match the scene's title character for character. The name is 251 letters plus the 4
        // of ".txt", 255 in all. The lookup by full title works on an elided text because eliding
        // changes what is drawn and not the text property.
        const QString title = "Compress “" + QString(251, 'L') + ".txt”";
        QQuickItem *text = SceneQuery::visibleNamedText(window->contentItem(), "rowTitle", title);
        QVERIFY(text);
        QVERIFY(text->property("truncated").toBool());
        QVERIFY(text->width() <= 320);
        QVERIFY(SceneQuery::firstNamed(window, "menuPanel")->width() <= 400);
    }

    void leadingColumnShowsIconOrCheckMark()
    {
        openAt({100, 120});
        // A mark can be absent, hidden or transparent, and each of these counts as not shown.
        const auto shown = [this](const QString &title, const char *name) {
            QQuickItem *item = inRow(title, name);
            return item && item->isVisible() && item->opacity() > 0;
        };
        QVERIFY(shown("Checked", "checkmark"));
        QVERIFY(!shown("Open", "checkmark"));
        QVERIFY(shown("Checked Icon", "iconSymbol"));
        // The row is checked and has an icon too: both want the leading column, and the icon wins.
        QVERIFY(!shown("Checked Icon", "checkmark"));
        // The case of the colour's first letter decides: "dot:Blue" gives a filled dot, "dot:blue"
        // a ring.
        QVERIFY(shown("Blue Dot", "iconDot"));
        QVERIFY(!shown("Blue Dot", "iconRing"));
        QVERIFY(shown("Lower Dot", "iconRing"));
        QVERIFY(!shown("Lower Dot", "iconDot"));
    }

    void submenusFollowThePointer()
    {
        openAt({100, 120});
        hover("More");
        QTRY_VERIFY(row("Inner"));
        QVERIFY(highlighted("More"));
        // Into the submenu and on to its own submenu: every level stays open.
        QTest::mouseMove(window, centre(row("More")) + QPoint(60, 0));
        // Passes over a row that has no submenu before reaching "Deeper", so the level holding
        // both has to survive the pointer moving about inside it.
        hover("Inner");
        hover("Deeper");
        QTRY_VERIFY(row("Deepest"));
        QVERIFY(row("More"));
        // Thin rectangles, as just the edges are compared: the submenu's first row must line up
        // with the top of its parent row and start to the right of it.
        const QRectF deeper = row("Deeper")->mapRectToScene(QRectF(0, 0, row("Deeper")->width(), 1));
        const QRectF deepest = row("Deepest")->mapRectToScene(QRectF(0, 0, 1, 1));
        QCOMPARE(deepest.top(), deeper.top());
        QVERIFY(deepest.left() > deeper.right());

        hover("Open");
        QTRY_VERIFY(!row("Inner"));
        // Needs no wait of its own: "Deepest" hangs below the level that has just gone.
        QVERIFY(!row("Deepest"));

        // A row with a submenu is no choice in itself, so clicking it must leave the menu open.
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("More")));
        QVERIFY(center().isOpen());
    }

    void choosingClosesFirstAndRunsOnce()
    {
        openAt({100, 120});
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Disabled")));
        // The click on a disabled row must do nothing at all; had its action run, "Disabled" would
        // show up in the log compared below.
        QVERIFY(center().isOpen());

        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Open")));
        QVERIFY(!center().isOpen());
        // The scene's action notes whether the centre is still open when it runs, so "after close"
        // proves the order from inside the action, beside the order of the log.
        QCOMPARE(log(), QStringList({"opened", "closed", "Open after close"}));
        QCOMPARE(window->property("backdropClicks").toInt(), 0);

        openAt({100, 120});
        hover("More");
        QTRY_VERIFY(row("Inner"));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Inner")));
        // Skips the three entries of the first round, leaving those of the submenu's command.
        QCOMPARE(log().mid(3), QStringList({"opened", "closed", "Inner"}));
    }

    void escapeOrAClickOutsideCloses()
    {
        openAt({100, 120});
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!center().isOpen());
        // With no menu open this must have no effect: a second "closed" would break the log
        // comparison further down.
        QTest::keyClick(window, Qt::Key_Escape);

        openAt({100, 120});
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(500, 500));
        QVERIFY(!center().isOpen());
        // The click that closes the menu is used up by it and doesn't reach the backdrop.
        QCOMPARE(window->property("backdropClicks").toInt(), 0);
        QCOMPARE(log(), QStringList({"opened", "closed", "opened", "closed"}));

        // With the menu gone the backdrop has its clicks again.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(500, 500));
        QCOMPARE(window->property("backdropClicks").toInt(), 1);
    }

    void controlClickOpensAndSecondRightClickReplaces()
    {
        // Qt reports the Control key as MetaModifier on macOS and uses ControlModifier for
        // Command.
        QTest::mouseClick(window, Qt::LeftButton, Qt::MetaModifier, QPoint(200, 150));
        QTRY_VERIFY(row("Open"));
        QCOMPARE(window->property("backdropClicks").toInt(), 0);
        hover("More");
        QTRY_VERIFY(row("Inner"));

        // The second click lands on the same point, so the location can't tell the two menus
        // apart; the id can.
        const QUuid first = center().id();
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(200, 150));
        QVERIFY(center().id() != first);
        // One right click both closes the old menu and opens the new one, in that order, so the
        // region's handlers stay paired.
        QCOMPARE(log(), QStringList({"opened", "closed", "opened"}));
        QTRY_VERIFY(row("Open"));
        QVERIFY2(!row("Inner"), "the new menu starts with its submenus closed");
    }

    void tagDotsToggleAfterClosing()
    {
        openAt({100, 120});
        QQuickItem *red = SceneQuery::visibleNamed(window->contentItem(), "tagDotRed").value(0);
        QQuickItem *blue = SceneQuery::visibleNamed(window->contentItem(), "tagDotBlue").value(0);
        // The mark tells what a click would do. At rest a set tag shows a check mark and an unset
        // one nothing; under the pointer they turn into "xmark" for removing and "plus" for
        // adding.
        const auto mark = [](QQuickItem *dot) { return SceneQuery::named(dot, "tagMark").value(0)->property("name").toString(); };
        QCOMPARE(mark(red), "checkmark");
        QCOMPARE(mark(blue), "");
        QTest::mouseMove(window, centre(red));
        QTRY_COMPARE(mark(red), "xmark");
        QTest::mouseMove(window, centre(blue));
        QTRY_COMPARE(mark(blue), "plus");
        QCOMPARE(mark(red), "checkmark");

        QTest::mouseClick(window, Qt::LeftButton, {}, centre(blue));
        QVERIFY(!center().isOpen());
        // The tag's toggle follows the same rule as a row's action: the menu closes first, then
        // the callback gets the tag's name.
        QCOMPARE(log(), QStringList({"opened", "closed", "tag Blue"}));
    }

    void longPressOpensTheRegionsMenu()
    {
        ManualClock clock;
        // Replaces the scene from init() with one whose time moves only through advance(), so the
        // press can be tested to the millisecond without real waiting.
        scene = std::make_unique<QmlScene>(kContextMenuScene, &clock);
        window = scene->window.get();
        QVERIFY(scene->active());
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 300));
        clock.advance(499);
        QVERIFY(!center().isOpen());
        // 499 ms were too short, and this one makes 500, the length at which the press opens the
        // menu. No wait is needed, as the timer fires within advance().
        clock.advance(1);
        QVERIFY(center().isOpen());
        QCOMPARE(center().location(), std::optional(QPointF(300, 300)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 300));
        center().close();

        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 300));
        // Moves 9 points away and back. Straying cancels the press for good: returning to the
        // start doesn't revive it, even after 1000 ms, twice the time needed.
        QTest::mouseMove(window, QPoint(309, 300));
        QTest::mouseMove(window, QPoint(300, 300));
        clock.advance(1000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 300));
        QVERIFY(!center().isOpen());
    }

    void pickerChecksTheChoiceAndWritesIt()
    {
        QQuickItem *picker = scene->named("picker");
        QVERIFY(picker->width() >= 59.5);
        QCOMPARE(picker->height(), 22.0);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(picker));
        QTRY_VERIFY(row("Large"));
        const QPointF corner = picker->mapToScene({0, picker->height()});
        // The menu's location is 2 left of and 2 below the picker's lower left corner. With the
        // picker at (600, 20) and 22 high, the corner is (600, 42) and the location (598, 44).
        QCOMPARE(center().location(), std::optional(corner + QPointF(-2, 2)));
        QVERIFY(inRow("Medium", "checkmark")->opacity() > 0);
        QCOMPARE(inRow("Small", "checkmark")->opacity(), 0.0);

        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Large")));
        QCOMPARE(window->property("choice").toString(), "Large");
        QTRY_COMPARE(SceneQuery::named(picker, "pickerTitle").value(0)->property("text").toString(), "Large");

        // The chosen option again is written again.
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(picker));
        QTRY_VERIFY(row("Large"));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Large")));
        // Choosing "Large" while it is the choice is still reported, hence two entries. "opened"
        // and "closed" are missing because the region's handlers write those, and this menu
        // belongs to the picker.
        QCOMPARE(log(), QStringList({"picked Large", "picked Large"}));
    }

    void menuButtonOpensItsItemsBelowItself()
    {
        QQuickItem *button = scene->named("menuButton");
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(button));
        QTRY_VERIFY(row("Button Command"));
        // The same offset as the picker's: 600 - 2 = 598 across, and 80 + 20 + 2 = 102 down.
        QCOMPARE(center().location(), std::optional(QPointF(598, 102)));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(row("Button Command")));
        QCOMPARE(log(), QStringList{"Button Command"});
    }
};

ORVO_TEST_MAIN(ContextMenuSceneTest)
#include "tst_contextmenu_scene.moc"
