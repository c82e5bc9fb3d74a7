#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Platform/UserDefaults.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Kit/WindowChrome/WindowEnvironment.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Views/Windows/WindowContentViews.h"

#include "ManualClock.h"
#include "SceneInput.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace {

const WindowKey files = WindowKey::app(AppID::files);
const WindowKey music = WindowKey::app(AppID::music);

// The window layer over a desktop of 1280 × 774 with a real system state; the scene's
// coordinates are desktop coordinates.
struct Scene
{
    Scene() : defaults(dir.filePath("defaults.json")), system(defaults)
    {
        system.desktopSizeChanged(QSizeF(1280, 774));
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport OrvoOS\n"
                          "Window { width: 1280; height: 774; visible: true\n"
                          "    WindowLayer { anchors.fill: parent } }",
                          QUrl("qrc:/scene.qml"));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errors();
    }

    // Opens the app and waits until its window has unfolded from the Dock.
    void open(AppID app)
    {
        system.open(app);
        clock.advance(0);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem *frame = find("windowFrame", WindowKey::app(app));
        QVERIFY(frame);
        QTRY_COMPARE(frame->parentItem()->property("progress").toReal(), 1.0);
    }

    QRectF frame(const WindowKey &key) const { return system.windowState(key)->frame; }

    // Puts a panel drag area into the window's content, at a rectangle in window coordinates.
    QQuickItem *addPanelDragArea(const WindowKey &key, const QRectF &area)
    {
        QQuickItem *content = find("windowContentArea", key);
        if (!content)
            return nullptr;
        QQmlComponent component(&engine);
        component.setData("import OrvoOS\nPanelDragArea {}", QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext()));
        item->setParentItem(content);
        item->setParent(content);
        item->setPosition(area.topLeft());
        item->setSize(area.size());
        component.completeCreate();
        return item;
    }

    // An item of the given window by its object name, searched through the visual tree.
    QQuickItem *find(const QString &name, const WindowKey &key) const
    {
        QList<QQuickItem *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name) {
                for (QQuickItem *p = item; p; p = p->parentItem()) {
                    if (p->property("windowKey").toString() == key.toString())
                        return item;
                }
            }
            pending << item->childItems();
        }
        return nullptr;
    }

    void drag(const QPointF &from, const QPointF &to) { SceneInput::drag(window.get(), from, to); }

    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults;
    SystemState system;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

class WindowFrameSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleBarDragMovesTheWindowAndReportsTheInteraction()
    {
        Scene scene;
        QVERIFY(scene.window);
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get()));
        const QRectF before = scene.frame(files);
        const QPointF grab = before.topLeft() + QPointF(300, 20);
        QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, grab.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(scene.window.get(), (grab + QPointF(100, 48) * i / 8).toPoint());
        // Only the drawn window follows the pointer; the table changes when the drag ends.
        QCOMPARE(scene.frame(files), before);
        QVERIFY(WorkScheduler::shared().interactions().contains(files.toString()));
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, (grab + QPointF(100, 48)).toPoint());

        QCOMPARE(scene.frame(files), before.translated(100, 48));
        QVERIFY(!WorkScheduler::shared().interactions().contains(files.toString()));
    }

    void dragToTheLeftEdgeTilesAndDoubleClickZooms()
    {
        Scene scene;
        scene.open(AppID::files);
        const QRectF before = scene.frame(files);
        const QPointF grab = before.topLeft() + QPointF(300, 20);
        QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, grab.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(scene.window.get(), (grab + (QPointF(1, 300) - grab) * i / 8).toPoint());
        QCOMPARE(scene.system.snapZone(), std::optional(SnapZone::left));
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, QPoint(1, 300));
        QCOMPARE(scene.system.snapZone(), std::nullopt);
        const WindowState tiled = *scene.system.windowState(files);
        QVERIFY(tiled.tiledFrom.has_value());
        const QRectF area = WindowGeometry::tileArea(scene.system.workArea(), scene.system.tileMargins());
        QCOMPARE(tiled.frame, WindowGeometry::fitTile(scene.system.snapFrame(SnapZone::left),
                                                      WindowGeometry::minimumSize(AppID::files), area));

        QTest::mouseDClick(scene.window.get(), Qt::LeftButton, {},
                           (tiled.frame.topLeft() + QPointF(300, 20)).toPoint());
        QVERIFY(scene.system.windowState(files)->isFullScreen);
    }

    // A move would shift the bottom edge; the top band resizes from the top instead.
    void dragsThatStartOffTheTitleBarDoNotMoveTheWindow_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::newRow("traffic lights") << QPointF(60, 20);
        QTest::newRow("top resize band") << QPointF(300, 5);
        QTest::newRow("content") << QPointF(300, 200);
    }

    void dragsThatStartOffTheTitleBarDoNotMoveTheWindow()
    {
        QFETCH(QPointF, start);
        Scene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get()));
        const QRectF before = scene.frame(files);
        scene.drag(before.topLeft() + start, before.topLeft() + start + QPointF(120, 60));
        QCOMPARE(scene.frame(files).bottom(), before.bottom());
        QCOMPARE(scene.frame(files).left(), before.left());
    }

    // File panels have no title bar: they move from the areas their views report, and only there;
    // other windows never consult those areas.
    void panelDragAreasMoveOnlyFilePanels()
    {
        Scene scene;
        scene.open(AppID::files);
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        scene.system.openFilePicker(picker, false);
        scene.clock.advance(0);
        QQuickItem *pickerWindow = scene.find("windowFrame", picker);
        QVERIFY(pickerWindow);
        QTRY_COMPARE(pickerWindow->parentItem()->property("appear").toReal(), 1.0);
        QVERIFY(scene.addPanelDragArea(picker, QRectF(0, 0, 400, 52)));
        QVERIFY(scene.addPanelDragArea(files, QRectF(0, 200, 400, 60)));

        const QRectF panel = scene.frame(picker);
        scene.drag(panel.topLeft() + QPointF(200, 30), panel.topLeft() + QPointF(260, 70));
        QCOMPARE(scene.frame(picker), panel.translated(60, 40));
        const QRectF moved = scene.frame(picker);
        scene.drag(moved.topLeft() + QPointF(200, 100), moved.topLeft() + QPointF(260, 140));
        QCOMPARE(scene.frame(picker), moved);

        scene.system.focus(files);
        const QRectF window = scene.frame(files);
        scene.drag(window.topLeft() + QPointF(300, 230), window.topLeft() + QPointF(360, 270));
        QCOMPARE(scene.frame(files), window);
    }

    void edgeResizeStopsAtTheMinimumSize()
    {
        Scene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get()));
        const QRectF before = scene.frame(files);
        QVERIFY(before.width() > 640);
        // The left strip's middle, 2 points inside the window.
        const QPointF start(before.left() + 2, before.center().y());
        scene.drag(start, start + QPointF(200, 0));
        const QRectF after = scene.frame(files);
        QCOMPARE(after.width(), 640.0);
        QCOMPARE(after.right(), before.right());
        QCOMPARE(after.height(), before.height());

        // The bottom-right corner grows both ways.
        const QPointF corner = after.bottomRight() - QPointF(2, 2);
        scene.drag(corner, corner + QPointF(40, 30));
        QCOMPARE(scene.frame(files).size(), after.size() + QSizeF(40, 30));
    }

    void pressOnABackgroundWindowFocusesAndRaisesIt()
    {
        Scene scene;
        scene.open(AppID::files);
        scene.open(AppID::settings);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get()));
        QCOMPARE(scene.system.zOrder().last(), WindowKey::app(AppID::settings));
        // A point of the files window that settings does not cover.
        const QRectF f = scene.frame(files);
        const QRectF m = scene.frame(WindowKey::app(AppID::settings));
        QPointF point;
        for (qreal y = f.top() + 60; y < f.bottom() && point.isNull(); y += 10) {
            for (qreal x = f.left() + 20; x < f.right(); x += 10) {
                if (!m.contains(x, y)) {
                    point = QPointF(x, y);
                    break;
                }
            }
        }
        QVERIFY(!point.isNull());
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, point.toPoint());
        QCOMPARE(scene.system.zOrder().last(), files);
    }

    void contentSeesItsWindowAndWhetherItIsFocused()
    {
        Scene scene;
        scene.open(AppID::files);
        scene.open(AppID::settings);
        QQuickItem *content = scene.find("windowContentLoader", files);
        QVERIFY(content);
        // The app's view when it is built into the program, else an empty area.
        QCOMPARE(content->childItems().isEmpty(), WindowContentViews().viewFor(files.toString()).isEmpty());
        WindowEnvironment *env = WindowEnvironment::of(content);
        QVERIFY(env);
        QCOMPARE(env->windowKey(), files.toString());
        QVERIFY(!env->windowActive());
        QVERIFY(env->windowChrome());
        QCOMPARE(env->titleBarSpace().windowWidth, scene.frame(files).width());
        scene.system.focus(files);
        QVERIFY(env->windowActive());
    }

    // Views the content puts into the title bar animate within the window's render budget too: a
    // minimised window's budget is 0, so they stop.
    void titleBarViewsPauseWithTheirWindow()
    {
        Scene scene;
        scene.open(AppID::files);
        QQuickItem *content = scene.find("windowContentArea", files);
        QVERIFY(content);
        WindowChrome *chrome = WindowEnvironment::of(content)->windowChrome();
        QVERIFY(chrome);
        QQmlComponent trailing(&scene.engine);
        trailing.setData("import QtQuick\nimport OrvoOS\n"
                         "Item { id: view; objectName: \"titleBarTicker\"; width: 20; height: 20\n"
                         "    property alias running: ticker.running\n"
                         "    FrameTicker { id: ticker; budget: view.WindowEnvironment.renderBudget } }",
                         QUrl());
        QObject reporter;
        chrome->setTrailing(&reporter, &trailing);
        QQuickItem *view = nullptr;
        QTRY_VERIFY((view = scene.find("titleBarTicker", files)));
        QVERIFY(view->property("running").toBool());

        scene.system.minimize(files);
        QTRY_VERIFY(!view->property("running").toBool());
        chrome->setTrailing(&reporter, nullptr);
    }

    void trafficLightsCallTheModel()
    {
        Scene scene;
        scene.open(AppID::files);
        scene.open(AppID::music);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get()));

        QQuickItem *minimize = scene.find("trafficLight.minimize", music);
        QVERIFY(minimize);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {},
                          minimize->mapToScene(QPointF(5, 5)).toPoint());
        QVERIFY(scene.system.windowState(music)->isMinimized);

        QQuickItem *close = scene.find("trafficLight.close", files);
        QVERIFY(close);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, close->mapToScene(QPointF(5, 5)).toPoint());
        scene.clock.advance(1000);
        QVERIFY(!scene.system.windowState(files));
    }
};

ORVO_TEST_MAIN(WindowFrameSceneTest)
#include "tst_windowframe.moc"
