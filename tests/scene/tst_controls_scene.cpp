/*
 * Exercises the kit's QML controls in real windows with synthetic mouse and key events, then reads
 * back window properties and the colours, sizes and opacities of the items drawn. The scenes keep
 * the controls' values in window properties: a control signals a change, the scene's handler
 * writes the property, and a binding hands it back, so a test sees the whole round trip. A fresh
 * controls scene is built before each test and dropped after it; tests that need other content
 * load a scene of their own beside it or in its place. Checks that wait are for effects that may
 * arrive after the input, while plain comparisons also demand that the effect is immediate.
 */
#include "App/SystemServices.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Kit/WindowChrome/WindowEnvironment.h"
#include "Kit/Controls/ControlLook.h"
#include "Kit/SidebarApp/SidebarItem.h"
#include "Core/Localization/Localization.h"
#include "Model/SystemState/SystemState.h"

#include "QmlScene.h"
#include "TestServices.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

namespace {

// One window with each control at a known place, its value held by the scene as a caller would.
const char *const kControlsScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property bool switchOn: false
    property bool switchEnabled: true
    property bool mirrored: false
    property bool active: true
    property real volume: 0.5
    property var edits: []
    property string view: "grid"
    property int selectionWrites: 0

    SwitchBody {
        objectName: "switch"
        x: 20; y: 20
        isOn: switchOn
        enabled: switchEnabled
        LayoutMirroring.enabled: mirrored
        WindowEnvironment.windowActive: active
        onToggled: value => switchOn = value
    }
    GlassSlider {
        objectName: "slider"
        x: 19.5; y: 80; width: 117
        value: volume
        onMoved: v => volume = v
        onEditingChanged: e => edits = edits.concat([e])
    }
    GlassSegmented {
        objectName: "segmented"
        x: 20; y: 140
        icons: true
        options: [{ value: "grid", title: "square.grid.2x2" },
                  { value: "list", title: "list.bullet" },
                  { value: "columns", title: "folder" }]
        selection: view
        onSelected: v => { view = v; selectionWrites += 1 }
    }
    GlassSegmented {
        objectName: "textSegmented"
        x: 20; y: 200
        fixedWidth: 200
        options: [{ value: 0, title: "Songs" }, { value: 1, title: "Albums and Playlists" }]
        selection: 0
    }
}
)";

// The kit's buttons, one window of them inactive.
const char *const kButtons = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property string size: "Small"
    property bool agreed: false
    property int closes: 0
    property bool active: true

    OrvoRadioGroup {
        objectName: "radios"
        x: 20; y: 20
        spacing: 12
        options: ["Small", "Large"]
        selection: size
        onSelected: v => size = v
    }
    CheckboxStyle {
        objectName: "checkbox"
        x: 20; y: 60
        title: "Agree"
        checked: agreed
        onToggled: v => agreed = v
    }
    Item {
        WindowEnvironment.windowActive: active
        PillButton { objectName: "pill"; x: 20; y: 100; title: "Small"; prominent: true }
    }
    PanelCloseButton {
        objectName: "close"
        x: 20; y: 140
        onClicked: closes += 1
    }
}
)";

// Two floating panels, the second drawn over the first, each with its close button; the back one
// holds a search field.
const char *const kPanels = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property int backCloses: 0
    property int frontCloses: 0
    property bool frontShown: true
    property real frontZ: 0
    property string query: ""

    Rectangle {
        x: 10; y: 10; width: 200; height: 150
        PanelCloseButton { x: 170; y: 6; onClicked: backCloses += 1 }
        OrvoTextField {
            objectName: "field"
            x: 10; y: 40; width: 150; height: 20
            text: query
            onEdited: value => query = value
        }
    }
    Rectangle {
        x: 150; y: 100; width: 200; height: 150
        z: frontZ
        visible: frontShown
        PanelCloseButton { x: 170; y: 6; onClicked: frontCloses += 1 }
    }
}
)";

// A piece of each surface that draws the accent or the primary colour, and a calendar that the
// scene steps through the months.
const char *const kLooks = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: root
    width: 640; height: 400; visible: true
    property date month: new Date(2020, 2, 1)
    property alias sidebar: sidebar

    SidebarAppLayout {
        id: sidebar
        width: 300; height: 200
        selection: "a"
    }
    MiniMonth {
        objectName: "calendar"
        x: 320; y: 20; width: 180
        month: root.month
        selected: new Date(2020, 2, 20)
        onMonthEdited: value => root.month = value
    }
    SwitchBody { objectName: "switch"; x: 320; y: 250; isOn: true }
    CardBackground { objectName: "card"; x: 20; y: 250; width: 80; height: 40; cornerRadius: 8 }
    FormButtonBody { objectName: "formButton"; x: 120; y: 250; title: "Button" }
}
)";

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. init() and cleanup() run around each row, not just around each
// slot.
class ControlsSceneTest : public QObject
{
    Q_OBJECT

private:
    // Owns the window that the pointer below borrows, so a test that replaces the scene has to set
    // both.
    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;

    // The first item of that name, or null when there is none. Names repeat across controls (both
    // segmented controls hold a segment0), so the order of the matches matters here. Callers use
    // the result without a check, so a misspelt name crashes the test instead of failing it.
    QQuickItem *item(const char *name) const { return SceneQuery::named(window->contentItem(), name).value(0); }

    // Turns a point in the item's own coordinates into a window position, rounded to whole pixels
    // because the synthetic mouse events take a QPoint.
    QPoint at(const char *name, QPointF local) const { return item(name)->mapToScene(local).toPoint(); }

    // Presses, moves in six steps and releases, so that a control sees the intermediate moves a
    // real pointer would make. With from equal to to, the moves stay in place and the gesture
    // amounts to a click.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const int steps = 6;
        // Multiplying before dividing makes the last step land exactly on the end point; the
        // others are rounded. A movement of 10 points passes 2, 3, 5, 7, 8 and 10.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, from + (to - from) * i / steps);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }

private Q_SLOTS:
    // A failure here keeps the test itself from running, so the tests can use window without
    // checking it. Waiting for exposure means that events are sent to a window that is already on
    // screen.
    void init()
    {
        scene = std::make_unique<QmlScene>(kControlsScene);
        window = scene->window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        // Destroying the scene takes its window along, so the borrowed pointer is cleared as well.
        // No property set by one row reaches the next.
        scene.reset();
        window = nullptr;
    }

    // The rows separate a toggle from a directed drag. A movement of (3, 2) still counts as a
    // click and flips the value, while 10 points sideways set it by direction: dragging right on a
    // switch that is already on leaves it on, where a toggle would have turned it off. Mirroring
    // swaps the directions, and a movement that is mainly vertical does neither.
    void switchClickVersusDrag_data()
    {
        QTest::addColumn<bool>("startOn");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QPoint>("movement");
        QTest::addColumn<bool>("expected");
        QTest::newRow("click toggles") << false << false << QPoint(0, 0) << true;
        QTest::newRow("small wobble is a click") << true << false << QPoint(3, 2) << false;
        QTest::newRow("drag right turns on") << false << false << QPoint(10, 0) << true;
        QTest::newRow("drag right keeps on") << true << false << QPoint(10, 0) << true;
        QTest::newRow("drag left turns off") << true << false << QPoint(-10, 0) << false;
        QTest::newRow("mirrored drag left turns on") << false << true << QPoint(-10, 0) << true;
        QTest::newRow("downward drag changes nothing") << false << false << QPoint(3, 10) << false;
    }

    void switchClickVersusDrag()
    {
        QFETCH(bool, startOn);
        QFETCH(bool, mirrored);
        QFETCH(QPoint, movement);
        QFETCH(bool, expected);
        window->setProperty("switchOn", startOn);
        window->setProperty("mirrored", mirrored);
        // Looked up after the mirrored property is set, so that the point belongs to the layout
        // the drag will meet.
        const QPoint centre = at("switchTrack", QPointF(16, 9.5));
        drag(centre, centre + movement);
        QCOMPARE(window->property("switchOn").toBool(), expected);
    }

    // The dimming is compared without waiting, so it has to apply as soon as the switch is
    // disabled.
    void disabledSwitchIgnoresInput()
    {
        window->setProperty("switchEnabled", false);
        QCOMPARE(item("switchTrack")->opacity(), 0.45);
        const QPoint centre = at("switchTrack", QPointF(16, 9.5));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        // The drag goes right, towards on. Had both gestures got through, the click would have
        // turned the switch on and the drag kept it on, so they cannot cancel out and hide a
        // failure.
        drag(centre, centre + QPoint(10, 0));
        QCOMPARE(window->property("switchOn").toBool(), false);
    }

    // The grey depends on the attached windowActive value, which the scene binds to a property.
    // The test can therefore make the switch inactive without moving the real focus to another
    // window.
    void onSwitchTurnsGreyInInactiveWindow()
    {
        window->setProperty("switchOn", true);
        QQuickItem *fill = item("switchFill");
        const QColor tint = item("switch")->property("tint").value<QColor>();
        // Waiting for the tint first makes sure that the later grey is a change from a settled
        // colour, not a stage on the way to the tint.
        QTRY_COMPARE(fill->property("color").value<QColor>(), tint);
        window->setProperty("active", false);
        QTRY_COMPARE(fill->property("color").value<QColor>(), QColor::fromRgbF(0.62f, 0.62f, 0.62f));
        // Going back to active must restore the tint without the switch being touched.
        window->setProperty("active", true);
        QTRY_COMPARE(fill->property("color").value<QColor>(), tint);
    }

    // The slider is 117 points wide and its knob's highest position is x = 100, which leaves 17
    // points, or 8.5 at each end. The centre gives (58.5 - 8.5) / 100 = 0.5, while 4 and 113 both
    // fall within 8.5 points of an end and give exactly 0 and 1.
    void sliderClickUsesInsetFraction_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("within the leading inset") << 4.0 << 0.0;
        QTest::newRow("centre") << 58.5 << 0.5;
        QTest::newRow("within the trailing inset") << 113.0 << 1.0;
    }

    void sliderClickUsesInsetFraction()
    {
        QFETCH(qreal, x);
        QFETCH(double, expected);
        // Starts from a value that none of the rows expects. The scene's own 0.5 would let the
        // centre row pass even if the click did nothing.
        window->setProperty("volume", 0.2);
        QTest::mouseClick(window, Qt::LeftButton, {}, at("sliderInput", QPointF(x, 12)));
        QCOMPARE(window->property("volume").toDouble(), expected);
        // A click reports begin and end at once.
        QCOMPARE(window->property("edits").toList(), QVariantList({true, false}));
    }

    // Starting at the centre, 25 points over a travel of 100 add 0.25 to 0.5. The drag sends six
    // moves, yet the list of edits holds a single begin and a single end, and the slider is no
    // longer dragging once the button is up.
    void sliderDragReportsOneEdit()
    {
        const QPoint from = at("sliderInput", QPointF(58.5, 12));
        drag(from, from + QPoint(25, 0));
        QCOMPARE(window->property("volume").toDouble(), 0.75);
        QCOMPARE(window->property("edits").toList(), QVariantList({true, false}));
        QCOMPARE(item("slider")->property("isDragging").toBool(), false);
    }

    // Clamping applies to the drawing alone. The knob stops at its right end, 100, and the
    // caller's 3.0 stays as it was, since a control that wrote back a clamped value would change
    // data nobody had edited.
    void sliderOutOfRangeValueDrawsClampedUntouched()
    {
        window->setProperty("volume", 3.0);
        QCOMPARE(item("sliderKnob")->x(), 100.0);
        QCOMPARE(window->property("volume").toDouble(), 3.0);
    }

    // The slider registers an area, in scene coordinates, where a press must not drag the window.
    // It reaches a little beyond the slider itself: 5 points outside the corner is still covered,
    // 8 points to the left is not.
    void sliderKeepsWindowDragsAway()
    {
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        const NoWindowDragAreas &areas = scene->services().noWindowDragAreas();
        QQuickItem *slider = item("slider");
        const QPointF nearCorner = slider->mapToScene(QPointF(-5, -5));
        const QPointF tooFar = slider->mapToScene(QPointF(-8, 12));
        // Waits until the area is known before testing the point outside it. With no area
        // registered, the second check would pass without proving anything.
        QTRY_VERIFY(areas.contains(nearCorner));
        QVERIFY(!areas.contains(tooFar));
        // Hiding the slider must withdraw its area at once, or an invisible control would keep
        // blocking window drags.
        slider->setVisible(false);
        QVERIFY(!areas.contains(nearCorner));
    }

    // Follows the selection through a click, a repeated click and a change made by the caller.
    // Writes are counted apart from the value, because a repeated selection leaves the value the
    // same.
    void segmentedSelection()
    {
        QQuickItem *indicator = item("segmentIndicator");
        QCOMPARE(indicator->isVisible(), true);
        QCOMPARE(indicator->width(), 22.0);

        // The gap between two segments belongs to neither.
        QTest::mouseClick(window, Qt::LeftButton, {}, at("segmented", QPointF(25, 12)));
        QCOMPARE(window->property("selectionWrites").toInt(), 0);

        // Both segmented controls contain a segment1. The lookup takes the first match, which
        // belongs to the icon control because the scene declares it first.
        QTest::mouseClick(window, Qt::LeftButton, {}, at("segment1", QPointF(11, 10)));
        QCOMPARE(window->property("view").toString(), QStringLiteral("list"));
        QCOMPARE(window->property("selectionWrites").toInt(), 1);
        // Waits because the indicator may slide to its new place.
        QTRY_COMPARE(indicator->x(), item("segment1")->x() + 2);

        // Clicking the chosen segment writes the same value again and moves nothing.
        QTest::mouseClick(window, Qt::LeftButton, {}, at("segment1", QPointF(11, 10)));
        QCOMPARE(window->property("selectionWrites").toInt(), 2);
        QCOMPARE(indicator->x(), item("segment1")->x() + 2);

        // A change from elsewhere moves the indicator too.
        window->setProperty("view", "columns");
        // The earlier clicks wrote to view through the handler and not to the control's selection,
        // so the binding is intact and a new value from outside still arrives.
        QTRY_COMPARE(indicator->x(), item("segment2")->x() + 2);
    }

    // The two titles differ greatly in length, so equal widths show that the fixed width is shared
    // out and not fitted to the text. Two segments of 97 leave 6 of the 200 points for the space
    // around and between them.
    void textSegmentsShareAFixedWidth()
    {
        QQuickItem *segmented = item("textSegmented");
        QCOMPARE(segmented->width(), 200.0);
        // Index 1 picks the second item of each name, the one in the text control; index 0 is the
        // icon control's.
        const QList<QQuickItem *> segments{SceneQuery::named(window->contentItem(), "segment0").value(1),
                                           SceneQuery::named(window->contentItem(), "segment1").value(1)};
        QVERIFY(segments[0] && segments[1]);
        QCOMPARE(segments[0]->width(), 97.0);
        QCOMPARE(segments[1]->width(), 97.0);
        // Icon segments keep their own width whatever the control's.
        QCOMPARE(SceneQuery::named(window->contentItem(), "segment0").value(0)->width(), 22.0);
    }

    // A selection that matches no option hides the indicator instead of leaving it on some
    // segment. The control stays usable: a click on a segment writes a known value and the
    // indicator returns.
    void segmentedWithUnknownSelection()
    {
        window->setProperty("view", "gallery");
        QCOMPARE(item("segmentIndicator")->isVisible(), false);
        QTest::mouseClick(window, Qt::LeftButton, {}, at("segment0", QPointF(11, 10)));
        QCOMPARE(window->property("view").toString(), QStringLiteral("grid"));
        QTRY_COMPARE(item("segmentIndicator")->isVisible(), true);
    }

    void buttons()
    {
        // A table where a translation is itself a key: the text must be translated only once.
        QTemporaryDir strings;
        // The directory is declared before the services and the scene, so it is destroyed after
        // them and the table stays on disk for as long as they live.
        QFile table(strings.filePath("Localizable.strings"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("\"Small\" = \"Large\";\n\"Large\" = \"Huge\";\n");
        // Closing flushes the table, so its contents are on disk when the localization is pointed
        // at the directory.
        table.close();
        TestServices services;
        // Set before the scene is created, so that the labels are translated with this table from
        // the start.
        services.root().localization().setBundle(strings.path());

        QmlScene buttonsScene(kButtons, services.root());
        QQuickWindow *buttons = buttonsScene.window.get();
        QVERIFY(buttons);
        QVERIFY(QTest::qWaitForWindowExposed(buttons, OrvoTest::kWaitMs));
        // The window made by init() is open as well, so this one has to ask for the focus that the
        // Escape presses below depend on.
        buttons->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(buttons, OrvoTest::kWaitMs));
        const auto find = [&](const char *name, int index = 0) {
            return SceneQuery::named(buttons->contentItem(), name).value(index);
        };

        // The option "Small" becomes "Large". A second translation pass would turn that into
        // "Huge", which is right only for the second option.
        QCOMPARE(find("radioLabel", 0)->property("text").toString(), QStringLiteral("Large"));
        QCOMPARE(find("radioLabel", 1)->property("text").toString(), QStringLiteral("Huge"));
        QCOMPARE(find("radioDot", 0)->opacity(), 1.0);

        // A selection among no options shows every button off; clicking one selects it.
        buttons->setProperty("size", "Medium");
        QTRY_COMPARE(find("radioDot", 0)->opacity(), 0.0);
        QTRY_COMPARE(find("radioDot", 1)->opacity(), 0.0);
        QTest::mouseClick(buttons, Qt::LeftButton, {}, find("radioLabel", 1)->mapToScene(QPointF(4, 5)).toPoint());
        // The value reported is the option itself, "Large", and not the text drawn for it, "Huge".
        QCOMPARE(buttons->property("size").toString(), QStringLiteral("Large"));

        QTest::mouseClick(buttons, Qt::LeftButton, {}, find("checkbox")->mapToScene(QPointF(6, 6)).toPoint());
        QCOMPARE(buttons->property("agreed").toBool(), true);
        QTRY_COMPARE(find("checkboxMark")->opacity(), 1.0);

        // Prominent is only a request: the pill is filled while its window environment is active,
        // and loses the fill further down when that turns false.
        QQuickItem *pill = find("pill");
        QCOMPARE(pill->property("filled").toBool(), true);
        // A pressed filled button darkens through its brightness layer; it must render cleanly.
        const QPoint onPill = pill->mapToScene(QPointF(8, 8)).toPoint();
        // Set by a handler that the direct connection runs on whichever thread emits the signal,
        // and read by this one, hence atomic.
        std::atomic<bool> drawn = false;
        // Frames are shown on the render thread.
        const auto swaps = connect(buttons, &QQuickWindow::frameSwapped, this, [&] { drawn = true; }, Qt::DirectConnection);
        QTest::mousePress(buttons, Qt::LeftButton, {}, onPill);
        // The press darkens at once, so the value is read before any frame has been drawn with it.
        // The wait that follows is for a frame to reach the screen while the button is still held.
        QCOMPARE(pill->property("brightness").toDouble(), -0.1);
        QTRY_VERIFY(drawn);
        // The handler holds a reference to a local variable that is destroyed before the window,
        // so it must not outlive its use here.
        disconnect(swaps);
        QTest::mouseRelease(buttons, Qt::LeftButton, {}, onPill);
        buttons->setProperty("active", false);
        QCOMPARE(pill->property("filled").toBool(), false);

        // Escape acts as a click on the panel's close button. With Shift held it does not, and the
        // count stays at 1.
        QTest::keyClick(buttons, Qt::Key_Escape);
        QCOMPARE(buttons->property("closes").toInt(), 1);
        QTest::keyClick(buttons, Qt::Key_Escape, Qt::ShiftModifier);
        QCOMPARE(buttons->property("closes").toInt(), 1);

    }

    // The pointer leaving a lit button is told inside the window's hover walk over the button's
    // items; the brightness layer's items, which switching the layer off deletes, must outlive it.
    void aButtonThePointerLeavesDropsItsLayerAfterTheHover()
    {
        // The only window, so that the pointer moves over this one.
        scene = std::make_unique<QmlScene>(kButtons);
        // Assigning the new scene destroyed the one made by init() along with its window, so the
        // member pointer has to move to the new window too.
        QQuickWindow *buttons = window = scene->window.get();
        QVERIFY(scene->active());
        QQuickItem *pill = SceneQuery::named(buttons->contentItem(), "pill").value(0);
        QQuickItem *background = SceneQuery::named(pill, "glassButtonBackground").value(0);
        QVERIFY(background);
        // Read through QQmlProperty because layer.enabled is a grouped property, and
        // QObject::property() does not resolve a dotted path.
        const auto layered = [background] { return QQmlProperty::read(background, "layer.enabled").toBool(); };

        // Moves are sent, not queued, with no button held from an earlier test, and nothing else
        // runs before the checks.
        const auto moveTo = [buttons](QPoint to) {
            QMouseEvent move(QEvent::MouseMove, to, buttons->mapToGlobal(to), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(buttons, &move);
        };
        QVERIFY(pill->property("filled").toBool());
        moveTo(pill->mapToScene(QPointF(8, 8)).toPoint());
        // Hovering brightens by 0.04, where a press darkens by 0.1. Either way the brightness is
        // not zero, and that is what needs the layer.
        QCOMPARE(pill->property("brightness").toDouble(), 0.04);
        QVERIFY(layered());
        // An empty spot in the window, clear of the controls on its left side.
        moveTo(QPoint(300, 250));
        QCOMPARE(pill->property("brightness").toDouble(), 0.0);
        // The brightness is already back to 0 while the layer is still there, which is the order
        // this test protects. Only when the wait below lets the event loop run may the layer go.
        QVERIFY(layered());
        QTRY_VERIFY(!layered());
    }

    // The last three columns are the expected outcome: how often each panel closed and what the
    // query holds afterwards. The field sits in the back panel, so the row with an empty field
    // shows that a passed-on Escape goes to the panel in front and not to the one around the
    // field. A frontZ of -1 draws the second panel beneath the first, which then counts as the
    // front one.
    void escapeGoesToTheFocusedFieldThenTheFrontPanel_data()
    {
        QTest::addColumn<bool>("inField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("frontShown");
        QTest::addColumn<qreal>("frontZ");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("backCloses");
        QTest::addColumn<int>("frontCloses");
        QTest::addColumn<QString>("textAfter");
        const int none = Qt::NoModifier;
        QTest::newRow("no field: the front panel") << false << "" << true << 0.0 << none << 0 << 1 << "";
        QTest::newRow("a field with text clears it") << true << "abc" << true << 0.0 << none << 0 << 0 << "";
        QTest::newRow("an empty field passes it on") << true << "" << true << 0.0 << none << 0 << 1 << "";
        QTest::newRow("front panel hidden: the one behind") << false << "" << false << 0.0 << none << 1 << 0 << "";
        QTest::newRow("raised by z: the first panel") << false << "" << true << -1.0 << none << 1 << 0 << "";
        QTest::newRow("with Shift: nothing") << true << "" << true << 0.0 << int(Qt::ShiftModifier) << 0 << 0 << "";
    }

    void escapeGoesToTheFocusedFieldThenTheFrontPanel()
    {
        QFETCH(bool, inField);
        QFETCH(QString, text);
        QFETCH(bool, frontShown);
        QFETCH(qreal, frontZ);
        QFETCH(int, modifiers);
        QmlScene panels(kPanels);
        QVERIFY(panels.active());
        // Hides the member of the same name: the scene from init() stays open but takes no part in
        // this test.
        QQuickWindow *window = panels.window.get();
        window->setProperty("query", text);
        window->setProperty("frontShown", frontShown);
        window->setProperty("frontZ", frontZ);
        if (inField) {
            // The field's corner is at (20, 50) in the window, so the click lands at (40, 60),
            // clear of the other panel, which begins at (150, 100).
            QTest::mouseClick(window, Qt::LeftButton, {}, panels.named("field")->mapToScene(QPointF(20, 10)).toPoint());
            // The key must not be sent before the field is editing, or Escape would go straight to
            // the panels and the field rows would test the wrong path.
            QTRY_VERIFY(panels.named("field")->property("editing").toBool());
        }
        QTest::keyClick(window, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
        // QTEST compares with the column of the given name in the current row, so these
        // expectations need no QFETCH.
        QTEST(window->property("backCloses").toInt(), "backCloses");
        QTEST(window->property("frontCloses").toInt(), "frontCloses");
        QTEST(window->property("query").toString(), "textAfter");
    }

    // Every control takes the appearance's one accent, and every surface the one primary colour.
    void controlsShareOneAccentAndOnePrimary_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void controlsShareOneAccentAndOnePrimary()
    {
        QFETCH(bool, dark);
        QmlScene looks(kLooks);
        Preferences &preferences = looks.services().system().preferences();
        // Fixed, as a user's choice makes it: the automatic appearance would put the scene clock's
        // noon back at the next minute.
        preferences.setAutoAppearance(false);
        // The appearance is settled before the scene is checked, so the colours read below belong
        // to the row's appearance.
        preferences.setIsDark(dark);
        QVERIFY(looks.ready());
        SidebarItem row;
        row.id = QStringLiteral("a");
        row.title = QStringLiteral("Alpha");
        row.symbol = QStringLiteral("doc");
        // The layout's selection is already "a", so giving it a row with that id yields a selected
        // row. Before this there is nothing to highlight.
        looks.item("sidebar")->setProperty("items", QVariantList{QVariant::fromValue(row)});
        QQuickItem *root = looks.window->contentItem();
        const auto colour = [](QQuickItem *item) { return item->property("color").value<QColor>(); };

        const QColor accent = ControlLook::accent(dark);
        QCOMPARE(colour(SceneQuery::visibleNamed(root, QStringLiteral("sidebarSelection")).value(0)), accent);
        QTRY_COMPARE(colour(looks.named("switchFill")), accent);
        QQuickItem *selectedDay = nullptr;
        // The number is enough to find the day: a 20 cannot be one of the days of a neighbouring
        // month that may pad out a calendar page.
        for (QQuickItem *day : SceneQuery::visibleNamed(root, QStringLiteral("miniMonthDay"))) {
            if (day->property("text").toString() == QStringLiteral("20"))
                selectedDay = day;
        }
        QVERIFY(selectedDay);
        QCOMPARE(colour(selectedDay), accent);

        // A card's fill (0.05) and a form button's (0.12) are one colour at two opacities.
        const QColor card = colour(looks.named("card"));
        const QColor button = colour(looks.named("formButtonBackground"));
        // Compares red, green and blue alone, since the two fills are meant to differ in opacity.
        QCOMPARE(card.rgb() & 0xffffff, button.rgb() & 0xffffff);
        // Dividing each alpha by its own factor recovers the alpha of the shared colour. For an
        // opaque primary both sides come to about 1, and the tolerance absorbs the rounding of
        // stored alpha values.
        QVERIFY(qAbs(card.alphaF() / 0.05 - button.alphaF() / 0.12) < 0.01);
    }

    // The chevrons sit on the title's line, apart, and take a click anywhere in 20 points.
    void calendarChevronsSitOnTheTitleLine()
    {
        QmlScene looks(kLooks);
        QVERIFY(looks.ready());
        QQuickItem *title = looks.named("miniMonthTitle");
        QQuickItem *previous = looks.named("miniMonthPrevious");
        QQuickItem *next = looks.named("miniMonthNext");
        // The title's vertical middle in scene coordinates, which can be compared with the
        // chevrons whatever parents the items have.
        const qreal line = title->mapToScene(QPointF(0, title->height() / 2)).y();
        for (QQuickItem *chevron : {previous, next}) {
            QVERIFY(chevron->width() >= 20 && chevron->height() >= 20);
            // Centring puts an item on a whole pixel.
            QVERIFY(qAbs(chevron->mapToScene(QPointF(0, chevron->height() / 2)).y() - line) <= 0.5);
        }
        // The hit areas in scene coordinates, measured before any click. The checks below put the
        // title, the previous chevron and the next chevron in that order from left to right
        // without overlap.
        const QRectF left = previous->mapRectToScene(previous->boundingRect());
        const QRectF right = next->mapRectToScene(next->boundingRect());
        QVERIFY(left.right() <= right.left());
        QVERIFY(title->mapRectToScene(title->boundingRect()).right() <= left.left());

        // Near the corners of the hit areas, not on the glyphs.
        QTest::mouseClick(looks.window.get(), Qt::LeftButton, {}, (right.topRight() + QPointF(-2, 2)).toPoint());
        // The scene's month comes from JavaScript, where months count from 0, so new Date(2020, 2,
        // 1) is 1 March. One step forward gives April, which QDate writes as 4, and the two steps
        // back that follow give February.
        QCOMPARE(looks.window->property("month").toDate(), QDate(2020, 4, 1));
        // Both clicks reuse the rectangle measured while March was shown, so they also need the
        // chevron to stay put as the title's text changes.
        QTest::mouseClick(looks.window.get(), Qt::LeftButton, {}, (left.bottomLeft() + QPointF(2, -2)).toPoint());
        QTest::mouseClick(looks.window.get(), Qt::LeftButton, {}, (left.bottomLeft() + QPointF(2, -2)).toPoint());
        QCOMPARE(looks.window->property("month").toDate(), QDate(2020, 2, 1));
    }

    // The first column tells which scene holds the control: the buttons scene or the one made by
    // init(). The icon button dims further than the others, to 0.35.
    void disabledControlsDim_data()
    {
        QTest::addColumn<bool>("buttonsScene");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("switch") << false << "switch" << 0.45;
        QTest::newRow("slider") << false << "slider" << 0.45;
        QTest::newRow("segmented") << false << "segmented" << 0.45;
        QTest::newRow("radio group") << true << "radios" << 0.45;
        QTest::newRow("checkbox") << true << "checkbox" << 0.45;
        QTest::newRow("close button, an icon button") << true << "close" << 0.35;
    }

    void disabledControlsDim()
    {
        QFETCH(bool, buttonsScene);
        QFETCH(QString, name);
        QFETCH(qreal, opacity);
        QmlScene other(kButtons);
        // Hides the member of the same name; here it is a window, chosen by the row.
        QQuickWindow *scene = buttonsScene ? other.window.get() : window;
        QVERIFY(scene);
        QQuickItem *control = SceneQuery::named(scene->contentItem(), name).value(0);
        QVERIFY(control);
        QCOMPARE(dimmingWhenDisabled(control), opacity);
    }

    // The expected accent is taken from this scene's own preferences, so the test holds in either
    // appearance.
    void checkedCheckboxTurnsGreyInInactiveWindow()
    {
        QmlScene scene(kButtons);
        QVERIFY(scene.window);
        scene.window->setProperty("agreed", true);
        QQuickItem *box = SceneQuery::named(scene.window->contentItem(), "checkboxBox").value(0);
        QTRY_COMPARE(box->property("color").value<QColor>(), ControlLook::accent(scene.services().system().preferences().isDark()));
        // In this scene the active property reaches only the item around the pill. The checkbox is
        // therefore given its window state directly, through the attached object on the item
        // itself.
        auto *environment = qobject_cast<WindowEnvironment *>(
            qmlAttachedPropertiesObject<WindowEnvironment>(SceneQuery::named(scene.window->contentItem(), "checkbox").value(0)));
        environment->setWindowActive(false);
        QTRY_COMPARE(box->property("color").value<QColor>(), ControlLook::inactiveGrey());
    }

    // Text from outside (a page's title, a file's name, a song's tags) reaches the screen through
    // the kit's pieces: each draws it as it stands, so markup in it neither sizes nor fetches
    // anything.
    void kitTextsAreDrawnAsTheyStand_data()
    {
        // Each row is a fragment of QML that binds one piece's texts to outside, a property that
        // the test's window declares. A new piece that shows text needs only a row here.
        QTest::addColumn<QString>("piece");
        QTest::newRow("setting row") << "SettingRow { width: 300; title: outside; detail: outside }";
        QTest::newRow("welcome card") << "WelcomeCard { width: 300; title: outside; message: outside }";
        QTest::newRow("pinned page header") << "PinnedPageHeader { width: 300; title: outside; subtitle: outside }";
        QTest::newRow("subpage bar") << "SubpageBar { width: 300; back: outside; title: outside }";
        QTest::newRow("glass button") << "GlassButtonBody { title: outside }";
        QTest::newRow("form button") << "FormButtonBody { title: outside }";
        QTest::newRow("checkbox") << "CheckboxStyle { title: outside }";
        QTest::newRow("switch") << "SwitchBody { label: outside }";
        QTest::newRow("radio group") << "OrvoRadioGroup { options: [outside] }";
        QTest::newRow("segments") << "GlassSegmented { options: [{ value: 0, title: outside }]; selection: 0 }";
        QTest::newRow("text field prompt") << "OrvoTextField { width: 200; prompt: outside }";
    }

    void kitTextsAreDrawnAsTheyStand()
    {
        QFETCH(QString, piece);
        // The text is a tag asking for an image 850 points high. Read as markup it would stretch
        // the item to that height; drawn as it stands it is a short line of characters.
        const QByteArray qml = "import QtQuick\nimport QtQuick.Window\nimport OrvoOS\n"
                               "Window { width: 400; height: 400; visible: true\n"
                               "    property string outside: '<img height=850>'\n    "
            + piece.toUtf8() + "\n}\n";
        QmlScene scene(qml.constData());
        QVERIFY(scene.ready());
        const QList<QQuickItem *> texts = SceneQuery::textsHolding(scene.window->contentItem(), QStringLiteral("<img"));
        // Without this a piece that dropped or altered the text would pass, because the loop below
        // would have nothing to check.
        QVERIFY(!texts.isEmpty());
        // The limit of 100 leaves room for wrapped lines and larger fonts, yet is far below the
        // 850 that the tag asks for.
        for (QQuickItem *text : texts)
            QVERIFY2(text->property("contentHeight").toReal() < 100, qPrintable(text->objectName()));
    }

    // A help tag is drawn by the kit: the system's font at 11 points on a neutral material card,
    // not the toolkit's own yellow box.
    void helpTagsWearTheKitsLook()
    {
        QmlScene scene(R"(
            import QtQuick
            import QtQuick.Window
            import OrvoOS
            Window {
                width: 320; height: 160; visible: true
                color: "white"
                SearchField { x: 40; y: 110; width: 240; height: 28; text: "query" }
            }
        )");
        QVERIFY(scene.ready());
        QQuickItem *clear = scene.named("searchClear");
        QVERIFY(clear);
        // Resting the pointer on the clear button is what brings up its help tag.
        QTest::mouseMove(scene.window.get(), clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint());
        // The open tag's box: the shown popup item over the window's content.
        const auto shownTag = [&]() -> QQuickItem * {
            QList<QQuickItem *> items{scene.window->contentItem()};
            // A breadth-first walk whose list grows as it goes. It uses an index because appending
            // may move the list's storage, which would invalidate iterators.
            for (int i = 0; i < items.size(); ++i) {
                QQuickItem *item = items[i];
                // Compared by prefix because a type extended in QML can carry a generated suffix
                // after its C++ class name. Full opacity is required so that a tag still fading in
                // is not measured.
                if (QString(item->metaObject()->className()).startsWith("QQuickPopupItem") && item->isVisible()
                    && item->opacity() == 1.0)
                    return item;
                items += item->childItems();
            }
            return nullptr;
        };
        QTRY_VERIFY(shownTag());
        QQuickItem *tag = shownTag();
        const QQuickItem *label = nullptr;
        for (const QQuickItem *child : tag->childItems()) {
            if (QString(child->metaObject()->className()).startsWith("QQuickText"))
                label = child;
        }
        QVERIFY(label);
        // Compared with the translation of "Clear", so the check does not depend on the language
        // in use.
        QCOMPARE(label->property("text").toString(), L(QStringLiteral("Clear")));
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 11);
        QCOMPARE(label->property("font").value<QFont>().family(), QGuiApplication::font().family());
        // Beside the label, inside the rounded corners, the card shows: a neutral grey.
        const QImage image = scene.window->grabWindow().scaled(scene.window->size());
        const QPoint inside = tag->mapToScene(QPointF(3, tag->height() / 2)).toPoint();
        const QColor card = image.pixelColor(inside);
        // In a neutral grey, red and blue are nearly equal, and the margin of 8 allows for a
        // slight cast. A pale yellow such as 255, 255, 220 would differ by 35.
        QVERIFY2(qAbs(card.red() - card.blue()) < 8, qPrintable(card.name()));
    }

private:
    // Disables the control and returns the opacity it dims itself by: the new opacity of the
    // outermost item at or below it whose opacity the change moved; 1 when none moved.
    static qreal dimmingWhenDisabled(QQuickItem *control)
    {
        // Collects the control and then its descendants level by level, so the first changed
        // opacity found below is the outermost one.
        QList<QQuickItem *> items{control};
        for (int i = 0; i < items.size(); ++i)
            items += items[i]->childItems();
        QList<qreal> before;
        for (QQuickItem *item : items)
            before << item->opacity();
        // The opacities are read straight after this, so the dimming counts only if it takes
        // effect at once. The list is not rebuilt, which keeps each item matched with its earlier
        // value.
        control->setEnabled(false);
        for (int i = 0; i < items.size(); ++i) {
            if (!qFuzzyCompare(items[i]->opacity(), before[i]))
                return items[i]->opacity();
        }
        return 1.0;
    }
};

// The generated moc source is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
ORVO_TEST_MAIN(ControlsSceneTest)
#include "tst_controls_scene.moc"
