/*
 * Drives a window controller through the calls a window's view makes (drags, resizes, double
 * clicks, teardown) and checks what they leave in the shared SystemState. Each test body builds
 * its own fixture, so no window state passes from one test to the next. A gesture is an update
 * followed by an end or a cancel, with drags opened by beginDrag; the pointer position or size
 * change is passed again at the end. Live values stay in the controller until a commit writes them
 * to the window's stored frame. Work put off to a later turn runs when a test advances the manual
 * clock.
 */
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Views/Windows/AppWindowController.h"
#include "Views/Windows/WindowEffects.h"

#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const WindowKey files = WindowKey::app(AppID::files);
const WindowKey settings = WindowKey::app(AppID::settings);
// Shares its app with the files window but is a separate key, so both can be open side by side.
const WindowKey picker = WindowKey::filePicker(AppID::files);

// Member order matters here: the clock and the directory come before the objects built from them,
// and the controller comes last, so it is destroyed while the system it points to still exists.
struct WindowControllerFixture
{
    // The controller is made by the engine of a root over the manual clock, as the window's view
    // makes it, so it finds the clock and the work scheduler.
    WindowControllerFixture()
        : services(&clock)
        , system(services.root().system())
        , made(services.make<AppWindowController>("AppWindowController {}"))
        , controller(*made)
    {
        // The snap tests pick their points for this desktop size: x = 1279 lies one point inside
        // the right edge.
        system.windows().desktopSizeChanged(QSizeF(1280, 774));
        system.windows().open(AppID::files);
        // Advancing by zero runs work that is already due without moving the time on.
        clock.advance(0);
        controller.setSystem(&system);
        controller.setWindowKey(files.toString());
    }

    // Returns a copy, so a frame saved before a gesture stays as it was. The files window must
    // still be open, as the state is dereferenced unchecked.
    QRectF frame() const { return system.windows().windowState(files)->frame; }
    // A screen point on the title bar of the files window.
    QPointF titleBar(qreal x = 300, qreal y = 20) const { return frame().topLeft() + QPointF(x, 32.5 + y); }

    ManualClock clock;
    QTemporaryDir dir;
    UserDefaults browserDefaults{dir.filePath("browser.json"), clock};
    HostDisk disk;
    BrowserServices browser{{browserDefaults, clock, disk, nullptr, dir.filePath("history.json"), {}, {}, {}}};
    TestServices services;
    SystemState &system;
    std::unique_ptr<AppWindowController> made;
    // Refers to the object owned by made, so it is valid as long as made is not reset.
    AppWindowController &controller;
};

} // namespace

class WindowControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The end of the drag turns the live offset into a new stored frame. The offset must drop to
    // zero at the same time, or the movement would show twice.
    void dragReleasedAwayFromTheEdgesMovesByTheTranslation()
    {
        WindowControllerFixture f;
        const QRectF before = f.frame();
        const QPointF start = f.titleBar();
        QVERIFY(f.controller.beginDrag(start));
        f.controller.updateDrag(start, start + QPointF(40, 30));
        QCOMPARE(f.controller.dragOffset(), QPointF(40, 30));
        QCOMPARE(f.system.windows().tiling().snapZone(), std::nullopt);
        f.controller.endDrag(start, start + QPointF(40, 30));
        QCOMPARE(f.frame(), before.translated(40, 30));
        QCOMPARE(f.controller.dragOffset(), QPointF());
    }

    void dragOntoAnEdgeSnapsAndClearsTheZone_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("zone");
        // Each point is near one edge and far from the others: 10 from the top, 2 from the left, 1
        // from the right.
        QTest::newRow("menu bar") << QPointF(640, 10) << "full";
        QTest::newRow("left edge") << QPointF(2, 400) << "left";
        QTest::newRow("right edge") << QPointF(1279, 400) << "right";
    }

    void dragOntoAnEdgeSnapsAndClearsTheZone()
    {
        QFETCH(QPointF, end);
        QFETCH(QString, zone);
        WindowControllerFixture f;
        const QRectF before = f.frame();
        const QPointF start = f.titleBar();
        QVERIFY(f.controller.beginDrag(start));
        f.controller.updateDrag(start, end);
        // Read as a property to get the zone as text, which lets one comparison serve all three
        // rows.
        QCOMPARE(f.system.windows().tiling().property("snapZone").toString(), zone);
        f.controller.endDrag(start, end);
        QCOMPARE(f.system.windows().tiling().property("snapZone").toString(), QString());
        const WindowState state = *f.system.windows().windowState(files);
        // The two kinds of snap remember the old placement differently: full screen keeps it in
        // restoreFrame, while a half sets tiledFrom.
        if (zone == "full") {
            QVERIFY(state.isFullScreen);
            QCOMPARE(state.restoreFrame, std::optional(before));
        } else {
            QVERIFY(state.tiledFrom.has_value());
            // The snap preview's half, widened to the app's minimum from its anchored edge.
            const SnapZone snapped = zone == "left" ? SnapZone::left : SnapZone::right;
            const QRectF area = WindowGeometry::tileArea(f.system.windows().workArea(), f.system.preferences().tileMargins());
            // The expected frame comes from the same geometry functions, so this checks that the
            // preview's half is what gets committed, not that the geometry itself is right.
            QCOMPARE(state.frame, WindowGeometry::fitTile(f.system.windows().tiling().snapFrame(snapped),
                                                          WindowGeometry::minimumSize(AppID::files), area));
        }
    }

    void cancelledDragCommitsOnTheNextTurnWithoutFocusing()
    {
        WindowControllerFixture f;
        // Opened after the files window, so settings is in front when the drag of the window
        // behind it starts.
        f.system.windows().open(AppID::settings);
        f.clock.advance(0);
        const QRectF before = f.frame();
        const QPointF start = f.titleBar();
        QVERIFY(f.controller.beginDrag(start));
        f.controller.updateDrag(start, start + QPointF(25, 15));
        f.controller.cancelDrag();
        // The cancel has not touched the stored frame yet; the move of (25, 15) lands when the
        // clock next runs.
        QCOMPARE(f.frame(), before);
        f.clock.advance(0);
        QCOMPARE(f.frame(), before.translated(25, 15));
        // The last entry is the front window. Dragging and cancelling must not raise the files
        // window above settings.
        QCOMPARE(f.system.windows().zOrder().last(), settings);
    }

    void untilesOncePastSixPointsKeepingTheGrabbedPoint()
    {
        WindowControllerFixture f;
        const QRectF original = f.frame();
        f.system.windows().tiling().snap(files, SnapZone::left);
        const QRectF tiled = f.frame();
        QVERIFY(f.system.windows().windowState(files)->tiledFrom);
        // Grabs the tile at half its width, which is where the factor 0.5 in the last check comes
        // from.
        const QPointF start(tiled.left() + tiled.width() / 2, tiled.top() + 32.5 + 20);
        QVERIFY(f.controller.beginDrag(start));
        f.controller.updateDrag(start, start + QPointF(3, 4)); // exactly 5 points: a jiggle
        QVERIFY(f.system.windows().windowState(files)->tiledFrom);
        // The distance is the root of 36 + 16, about 7.2, so this update passes the six points
        // that the 5 of the one before did not.
        f.controller.updateDrag(start, start + QPointF(6, 4));
        const WindowState state = *f.system.windows().windowState(files);
        QVERIFY(!state.tiledFrom);
        QCOMPARE(state.frame.size(), original.size());
        // The restored frame is laid out around the point where the drag started, not the current
        // pointer: half the original width lies to the left of start.x. The 6 points moved since
        // are not part of the stored frame.
        QCOMPARE(state.frame.left(), start.x() - 0.5 * original.width());
    }

    void pickerWindowsMoveOnlyFromTheirPanelsDragAreas()
    {
        WindowControllerFixture f;
        f.system.windows().openFilePicker(picker, false);
        WindowChrome chrome;
        AppWindowController controller;
        controller.setSystem(&f.system);
        controller.setWindowKey(picker.toString());
        controller.setChrome(&chrome);
        const QRectF frame = f.system.windows().windowState(picker)->frame;
        // As in the fixture's titleBar, 32.5 leads from frame to screen coordinates, so this point
        // is 20 below the window's top.
        const QPointF header = frame.topLeft() + QPointF(300, 32.5 + 20);
        QVERIFY(!controller.canDragWindow(header));
        QObject panel;
        // The area is in the window's own coordinates. The header point at y = 20 falls inside its
        // height of 40; the point 60 lower, at y = 80, falls outside.
        chrome.setPanelDragArea(&panel, QRectF(0, 0, frame.width(), 40));
        QVERIFY(controller.canDragWindow(header));
        QVERIFY(!controller.canDragWindow(header + QPointF(0, 60)));
        QVERIFY(!controller.resizable());
        // Never snaps: the menu bar is no zone for a picker.
        QVERIFY(controller.beginDrag(header));
        // Close to the point that gives the files window the full zone, so a missing zone here is
        // due to the window's kind and not to the position.
        controller.updateDrag(header, QPointF(640, 5));
        QCOMPARE(f.system.windows().tiling().snapZone(), std::nullopt);
    }

    void doubleClickOnTheTitleBarZooms()
    {
        WindowControllerFixture f;
        f.controller.doubleClick(f.titleBar(300, 5));
        QVERIFY(f.system.windows().windowState(files)->isFullScreen);
        QVERIFY(!f.controller.resizable());
        // A full screen window has square corners and cannot be resized, and both follow from the
        // window's state without another call to the controller.
        QCOMPARE(f.controller.cornerRadius(), 0.0);
    }

    void interactionsAreReportedAndWithdrawn()
    {
        WindowControllerFixture f;
        const QString key = files.toString();
        // A resize has no begin call; the first update is what reports the interaction to the
        // scheduler.
        f.controller.updateResize(0, QSizeF(10, 0));
        QVERIFY(f.services.root().scheduler().interactions().contains(key));
        f.controller.endResize(0, QSizeF(10, 0));
        QVERIFY(!f.services.root().scheduler().interactions().contains(key));

        // A second controller for the same window. The first has already withdrawn its
        // interaction, so the key found below was reported by this one.
        auto controller = f.services.make<AppWindowController>("AppWindowController {}");
        controller->setSystem(&f.system);
        controller->setWindowKey(key);
        const QPointF start = f.titleBar();
        QVERIFY(controller->beginDrag(start));
        controller->updateDrag(start, start + QPointF(10, 10));
        QVERIFY(f.services.root().scheduler().interactions().contains(key));
        controller.reset(); // the window's view goes away mid-drag
        // Destruction has to withdraw the key as endResize does, since no end call will follow.
        QVERIFY(!f.services.root().scheduler().interactions().contains(key));
    }

    void closingDuringAResizeCommitsNothing()
    {
        WindowControllerFixture f;
        f.controller.updateResize(1, QSizeF(50, 0));
        // The live frame is 50 wider while the stored frame keeps its width until the resize ends.
        QCOMPARE(f.controller.liveFrame().width(), f.frame().width() + 50);
        f.system.windows().close(files);
        f.clock.advance(1000);
        // The end arrives after the window was closed. It must cope with a key that has no state
        // and must not bring the window back.
        f.controller.endResize(1, QSizeF(50, 0));
        QVERIFY(!f.system.windows().windowState(files));
    }

    // A window that is not an app's main window grows out of a point that stays where it is: a
    // browser window's own centre, a picker's Dock icon. App windows fold into the Dock, or fade
    // under reduced motion.
    void appearanceFollowsTheWindowsKind()
    {
        WindowControllerFixture f;
        WindowAppearance *appearance = f.controller.appearance();
        QCOMPARE(appearance->effect(), WindowAppearance::Effect::flow);
        // The same appearance object is asked again, so the effect has to follow the preference
        // while the window is open.
        f.system.preferences().setReduceMotion(true);
        QCOMPARE(appearance->effect(), WindowAppearance::Effect::fade);

        // The point where offset + scale · p = p, and whether it is (nearly) the expected one.
        const auto staysPut = [](const AppWindowController &controller, const QPointF &expected) {
            const WindowAppearance *a = controller.appearance();
            // Solving offset + scale · p = p for p. With scale 0.5 and offset (100, 50) the fixed
            // point is (200, 100). A scale of 1 would divide by zero, so the callers first set a
            // partial appearance of 0.4.
            const QPointF fixed = a->offset() / (1 - a->scale());
            return (fixed - expected).manhattanLength() < 1e-6;
        };
        f.system.windows().apps().registerWindows(AppID::explorer, f.browser.windows());
        const QString browser = f.system.windows().apps().openWindow(AppID::explorer).value().toString();
        const auto browserWindowMade = f.services.make<AppWindowController>("AppWindowController {}");
        AppWindowController &browserWindow = *browserWindowMade;
        browserWindow.setSystem(&f.system);
        browserWindow.setWindowKey(browser);
        QCOMPARE(browserWindow.appearance()->effect(), WindowAppearance::Effect::launch);
        browserWindow.appearance()->setAppear(0.4);
        const QRectF frame = browserWindow.state().frame;
        // The centre is given in the window's own coordinates, so the frame's position plays no
        // part.
        QVERIFY(staysPut(browserWindow, QPointF(frame.width() / 2, frame.height() / 2)));
        QCOMPARE(browserWindow.appearance()->opacity(), WindowEffects::launchOpacity(0.4));

        // The picker's key carries the files app, so it is this icon's frame that the picker grows
        // from.
        f.system.dock().setDockIconFrames({{AppID::files, QRectF(500, 740, 46, 46)}});
        f.system.windows().openFilePicker(picker, false);
        const auto pickerWindowMade = f.services.make<AppWindowController>("AppWindowController {}");
        AppWindowController &pickerWindow = *pickerWindowMade;
        pickerWindow.setSystem(&f.system);
        pickerWindow.setWindowKey(picker.toString());
        pickerWindow.appearance()->setAppear(0.4);
        QVERIFY(staysPut(pickerWindow, pickerWindow.dockIconRect().center()));
        // Folding into the Dock at the same time shrinks toward the same icon.
        pickerWindow.appearance()->setProgress(0.5);
        // Two scalings about the same point still leave that point fixed, so appearing and folding
        // can overlap without the window drifting.
        QVERIFY(staysPut(pickerWindow, pickerWindow.dockIconRect().center()));
        QCOMPARE(pickerWindow.appearance()->blur(), WindowEffects::launchBlur(0.5, true));
    }

    void titleBarSpaceFollowsTheChrome()
    {
        WindowControllerFixture f;
        WindowChrome chrome;
        f.controller.setChrome(&chrome);
        const qreal width = f.controller.liveFrame().width();
        // With no switch centre set on the chrome, the middle of the window is used.
        QCOMPARE(f.controller.titleBar()->space().switchCentre, width / 2);
        QCOMPARE(f.controller.titleBar()->space().switchWidth, 0.0);
        // Attached after the chrome is set, so the count of 2 covers just the two changes below,
        // one signal for each.
        QSignalSpy spy(f.controller.titleBar(), &TitleBarSlots::spaceChanged);
        chrome.setSwitchCentre(200.0);
        f.controller.titleBar()->setSwitcherWidth(120);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(f.controller.titleBar()->space().switchCentre, 200.0);
        QCOMPARE(f.controller.titleBar()->space().windowWidth, width);
    }
};

// The test class is declared in a source file with Q_OBJECT, so its moc output has to be included
// here.
ORVO_TEST_MAIN(WindowControllerTest)
#include "tst_windowcontroller.moc"
