#include "App/SystemServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"

#include "DesktopScene.h"
#include "ManualClock.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

const WindowKey files = WindowKey::app(AppID::files);
const WindowKey settings = WindowKey::app(AppID::settings);

// The real desktop in a 1280 × 800 window with files behind settings; points are screen points.
struct Desktop
{
    Desktop()
    {
        view = showDesktop(services.engine(), window);
        if (!view)
            return;
        WindowTable &windows = system.windows();
        windows.open(AppID::files);
        windows.open(AppID::settings);
        clock.advance(0);
        windows.moveWindow(files, QRectF(100, 100, 640, 600));
        windows.moveWindow(settings, QRectF(600, 150, 600, 400));
        windows.focus(settings);
    }

    QWindow *host() { return &window; }

    ManualClock clock;
    TestServices services{&clock};
    SystemState &system = services.root().system();
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

} // namespace

class FocusRoutingSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The press reaches the window behind Control Center, the overlay closes and no window takes
    // the focus (that it closes only after delivery is the router's unit test).
    void aPressBehindControlCenterClosesItAndFocusesNothing()
    {
        Desktop d;
        QVERIFY(d.view);
        QVERIFY(QTest::qWaitForWindowExposed(d.host(), OrvoTest::kWaitMs));
        d.system.overlays().toggleControlCenter();
        const QPoint onFiles(200, 300);
        QTest::mousePress(d.host(), Qt::LeftButton, {}, onFiles);
        QTRY_VERIFY(!d.system.overlays().controlCenterOpen());
        QTest::mouseRelease(d.host(), Qt::LeftButton, {}, onFiles);
        QCOMPARE(d.system.windows().zOrder().last(), settings);

        // With the overlay gone the same press brings files forward.
        QTest::mouseClick(d.host(), Qt::LeftButton, {}, onFiles);
        QCOMPARE(d.system.windows().zOrder().last(), files);
    }

    // Once Control Center has closed, the place of its Wi-Fi tile belongs to the window beneath,
    // though the tile's menu region was laid out by a right click while the panel showed.
    void aHiddenMenuRegionTakesNoPress()
    {
        Desktop d;
        QVERIFY(d.view);
        QVERIFY(QTest::qWaitForWindowExposed(d.host(), OrvoTest::kWaitMs));
        d.system.overlays().toggleControlCenter();
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = SceneQuery::named(d.view.get(), QStringLiteral("wifiTileMenu")).value(0)) && tile->isVisible());
        QVERIFY(SceneQuery::settled(tile));
        const QPoint onTile = tile->mapRectToScene(tile->boundingRect()).center().toPoint();
        // Files lies beneath the tile, settings in front elsewhere.
        d.system.windows().moveWindow(settings, QRectF(100, 300, 600, 400));
        d.system.windows().moveWindow(files, QRectF(onTile.x() - 320, onTile.y() - 32.5 - 100, 640, 600));
        d.system.windows().focus(settings);

        QTest::mouseClick(d.host(), Qt::RightButton, {}, onTile);
        d.services.root().menus().close();
        d.system.overlays().toggleControlCenter();
        QTRY_VERIFY(!tile->isVisible());
        QTest::mouseClick(d.host(), Qt::LeftButton, {}, onTile);
        QCOMPARE(d.system.windows().zOrder().last(), files);
    }

    void aPressOnTheDockFocusesNoWindowBeneathIt()
    {
        Desktop d;
        QVERIFY(d.view);
        QVERIFY(QTest::qWaitForWindowExposed(d.host(), OrvoTest::kWaitMs));
        QTRY_VERIFY(d.system.dock().dockIconFrames().contains(AppID::music));
        const QRectF icon = d.system.dock().dockIconFrames().value(AppID::music);
        // The files window reaches down under the Dock.
        d.system.windows().moveWindow(files, QRectF(icon.center().x() - 300, 200, 640, 600));
        d.system.windows().focus(settings);
        QVERIFY(d.system.windows().windowState(files)->frame.translated(0, 32.5).contains(icon.center()));
        QTest::mousePress(d.host(), Qt::LeftButton, {}, icon.center().toPoint());
        QCOMPARE(d.system.windows().zOrder().last(), settings);
        QTest::mouseRelease(d.host(), Qt::LeftButton, {}, icon.center().toPoint());
    }
};

ORVO_TEST_MAIN(FocusRoutingSceneTest)
#include "tst_focusrouting_scene.moc"
