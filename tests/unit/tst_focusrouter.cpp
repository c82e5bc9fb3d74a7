/*
 * Checks how a press on the screen is turned into an outcome: focus a window, dismiss an overlay,
 * or nothing. Each test builds its own fixture, feeds points to route() and then reads the window
 * order, because routing also acts on the shared system state. The fixture's router reads windows,
 * overlays and Dock frames from the system, and open menus and regions from the menu centre. The
 * tests work in turn through plain windows, overlays above them, and surfaces such as the Dock and
 * menus that keep a press to themselves.
 */
#include "App/DesktopServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/SystemState.h"
#include "Views/Windows/WindowFocusRouter.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QUuid>

namespace {

const WindowKey files = WindowKey::app(AppID::files);
const WindowKey settings = WindowKey::app(AppID::settings);

// Files at the back, settings in front, placed apart with an overlap; points are screen
// coordinates (32.5 below desktop coordinates).
struct FocusRouterFixture
{
    FocusRouterFixture()
    {
        // The frames are set after opening, so they replace whatever place the windows were given.
        // Files covers x 100 to 700 and y 100 to 500, settings x 500 to 1100 and y 200 to 600, so
        // they share x 500 to 700 and y 200 to 500.
        WindowTable &windows = system.windows();
        windows.desktopSizeChanged(QSizeF(1280, 767.5));
        windows.open(AppID::files);
        windows.open(AppID::settings);
        clock.advance(0);
        windows.moveWindow(files, QRectF(100, 100, 600, 400));
        windows.moveWindow(settings, QRectF(500, 200, 600, 400));
        windows.focus(settings);
        router.setSystem(&system);
        router.setMenus(&desktop.menus());
    }

    // Back to front: the last key is the front window.
    QList<WindowKey> zOrder() const { return system.windows().zOrder(); }

    ManualClock clock;
    SystemParts parts{clock};
    DesktopServices desktop{{clock, parts.defaults, parts.localization}};
    SystemState &system = desktop.system();
    // Declared last so that it is destroyed first, while the system and menus it was pointed at
    // still exist.
    WindowFocusRouter router;
};

// Taking 32.5 off y gives desktop points (200, 200), left of settings, (600, 300), inside the
// shared part, and (1250, 667.5), right of both windows.
const QPointF onFilesOnly(200, 232.5);
const QPointF onBoth(600, 332.5);
const QPointF desktopPoint(1250, 700);

} // namespace

class FocusRouterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPressFocusesTheFrontMostWindowUnderIt()
    {
        FocusRouterFixture f;
        // Settings is in front at the shared point already, so there is nothing to change.
        QCOMPARE(f.router.route(onBoth), WindowFocusRouter::Outcome::nothing);
        QCOMPARE(f.router.route(desktopPoint), WindowFocusRouter::Outcome::nothing);
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::focus);
        QCOMPARE(f.zOrder().last(), files);

        // A minimised window's place belongs to the window behind it.
        f.system.windows().minimize(files);
        f.clock.advance(1000);
        QCOMPARE(f.router.route(onBoth), WindowFocusRouter::Outcome::nothing);
        // Only the minimised files window had its frame here, and a press must not bring it back.
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::nothing);
        QVERIFY(f.system.windows().windowState(files)->isMinimized);

        // With the desktop active the front window is focused again.
        f.system.windows().setDesktopActive(true);
        QCOMPARE(f.router.route(onBoth), WindowFocusRouter::Outcome::focus);
        QVERIFY(!f.system.windows().desktopActive());
    }

    // Control Center and the widgets panel close on a press below the menu bar and outside their
    // panel, once the press has been delivered; no window is focused while an overlay shows.
    void overlaysTakeThePressFromTheWindows_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("staysOpen");
        const int dismiss = int(WindowFocusRouter::Outcome::dismissOverlays);
        const int nothing = int(WindowFocusRouter::Outcome::nothing);
        QTest::newRow("control center, window behind") << "controlCenter" << onFilesOnly << dismiss << false;
        QTest::newRow("widgets, desktop") << "widgets" << desktopPoint << dismiss << false;
        // (1000, 60) lies in the panel frame set by the test, x 900 to 1200 and y 40 to 440; (200,
        // 20) in the next row is above 32.5, so in the menu bar.
        QTest::newRow("control center, its panel") << "controlCenter" << QPointF(1000, 60) << nothing << true;
        QTest::newRow("control center, menu bar") << "controlCenter" << QPointF(200, 20) << nothing << true;
        // Search is not dismissed by the router, yet it still keeps the files window from being
        // focused.
        QTest::newRow("search, window behind") << "spotlight" << onFilesOnly << nothing << true;
    }

    void overlaysTakeThePressFromTheWindows()
    {
        QFETCH(QString, overlay);
        QFETCH(QPointF, point);
        QFETCH(int, outcome);
        QFETCH(bool, staysOpen);
        FocusRouterFixture f;
        Overlays &overlays = f.system.overlays();
        if (overlay == u"controlCenter")
            overlays.toggleControlCenter();
        else if (overlay == u"widgets")
            overlays.toggleWidgets();
        else
            overlays.toggleSpotlight();
        overlays.setOverlayPanelFrame(QRectF(900, 40, 300, 400));
        const auto open = [&] {
            return overlays.controlCenterOpen() || overlays.widgetsOpen() || overlays.spotlightOpen();
        };

        QCOMPARE(int(f.router.route(point)), outcome);
        // route() only reports the dismissal at this point. The closing waits for the event loop,
        // which processEvents() runs once.
        QVERIFY2(open(), "nothing closes before the press has been delivered");
        QCoreApplication::processEvents();
        QCOMPARE(open(), staysOpen);
        QCOMPARE(f.zOrder().last(), settings);
    }

    void surfacesAboveTheWindowsKeepThePress()
    {
        FocusRouterFixture f;
        // The Dock over the files window.
        f.system.dock().setDockIconFrames({{AppID::music, QRectF(180, 200, 50, 50)}});
        // The icon frame spans x 180 to 230 and y 200 to 250, so it holds the point (200, 232.5).
        // It is emptied again afterwards so that the next check has one cause only.
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::nothing);
        f.system.dock().setDockIconFrames({});

        ContextMenuCenter &menus = f.desktop.menus();
        const QUuid panel = QUuid::createUuid();
        menus.registerRegion(panel, {QRectF(150, 200, 100, 100), std::nullopt, 1, {}, {}, {}});
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::nothing);
        menus.removeRegion(panel);

        menus.show({MenuItem::button(QStringLiteral("Open"), [] {})}, QPointF(50, 50));
        QVERIFY(menus.isOpen());
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::nothing);
        menus.close();

        // A bar menu's dropdown over the files window.
        f.router.setBarMenuShown(true);
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::nothing);
        f.router.setBarMenuShown(false);
        // The same point focuses files once every surface is gone, which shows that the earlier
        // results came from the surfaces and not from the point.
        QCOMPARE(f.router.route(onFilesOnly), WindowFocusRouter::Outcome::focus);
    }
};

ORVO_TEST_MAIN(FocusRouterTest)
#include "tst_focusrouter.moc"
