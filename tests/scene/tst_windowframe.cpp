#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Platform/UserDefaults.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Kit/WindowChrome/WindowEnvironment.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Views/Windows/WindowContentViews.h"

#include "ManualClock.h"
#include "SceneQuery.h"
#include "SceneInput.h"
#include "TestMain.h"
#include "TestServices.h"
#include "Waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGTexture>
#include <QSGTextureProvider>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>

namespace {

const WindowKey filesWindow = WindowKey::app(AppID::files);
const WindowKey music = WindowKey::app(AppID::music);

// The window layer over a desktop of 1280 × 774 with a real system state; the scene's
// coordinates are desktop coordinates. The desktop is black and white stripes 8 points wide:
// sharp, neighbouring stripes differ; blurred, they read as one grey.
struct WindowFrameScene
{
    WindowFrameScene()
    {
        system.windows().desktopSizeChanged(QSizeF(1280, 774));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport OrvoOS\n"
                          "Window { width: 1280; height: 774; visible: true\n"
                          "    Row { id: stripes; Repeater { model: 160\n"
                          "        Rectangle { required property int index; width: 8; height: 774\n"
                          "            color: index % 2 ? 'white' : 'black' } } }\n"
                          "    WindowLayer { anchors.fill: parent; desktop: stripes }\n"
                          "    WindowFocusRouter { y: -32.5; width: parent.width; height: parent.height + 32.5\n"
                          "        system: SystemState } }",
                          QUrl("qrc:/scene.qml"));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errors();
    }

    // Windows closed during the test are deleted later; they must go while the scene still exists.
    ~WindowFrameScene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the app and waits until its window has unfolded from the Dock.
    void open(AppID app)
    {
        system.windows().open(app);
        clock.advance(0);
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), OrvoTest::kWaitMs));
        QQuickItem *frame = find("windowFrame", WindowKey::app(app));
        QVERIFY(frame);
        QTRY_COMPARE(frame->parentItem()->property("progress").toReal(), 1.0);
    }

    QRectF frame(const WindowKey &key) const { return system.windows().windowState(key)->frame; }

    // Puts an item made from `qml` into the window's content, at a rectangle in window coordinates.
    QQuickItem *addToContent(const WindowKey &key, const QByteArray &qml, const QRectF &area)
    {
        QQuickItem *content = find("windowContentArea", key);
        if (!content)
            return nullptr;
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext()));
        item->setParentItem(content);
        item->setParent(content);
        item->setPosition(area.topLeft());
        item->setSize(area.size());
        component.completeCreate();
        return item;
    }

    QQuickItem *addPanelDragArea(const WindowKey &key, const QRectF &area)
    {
        return addToContent(key, "import OrvoOS\nPanelDragArea {}", area);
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

    // The window as drawn, effects included, in desktop coordinates.
    QRectF drawn(const WindowKey &key) const
    {
        QQuickItem *frame = find("windowFrame", key);
        return frame ? frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())) : QRectF();
    }

    // Rests the pointer on the window's green control until its tiling panel shows.
    QQuickItem *openTilePanel(const WindowKey &key)
    {
        QQuickItem *green = find("trafficLight.zoom", key);
        if (!green)
            return nullptr;
        QTest::mouseMove(window.get(), green->mapToScene(QPointF(5, -30)).toPoint());
        QTest::mouseMove(window.get(), green->mapToScene(QPointF(5, 5)).toPoint());
        // Made as the pointer comes to rest, between frames.
        QQuickItem *panel = nullptr;
        if (!QTest::qWaitFor([&] { return (panel = find("tilePanel", key)) != nullptr; }, OrvoTest::kWaitMs))
            return nullptr;
        clock.advance(450);
        if (!panel->property("shown").toBool())
            return nullptr;
        // It scales in on its own spring; only a settled panel is where its rows are drawn.
        return QTest::qWaitFor([&] { return panel->opacity() == 1.0; }, OrvoTest::kWaitMs) ? panel : nullptr;
    }

    // A rectangle whose colour the test changes, which reports itself moving while `moving` holds.
    QQuickItem *addMovingItem(const WindowKey &key, const QRectF &area)
    {
        return addToContent(key,
                            "import QtQuick\nimport OrvoOS\nRectangle { color: 'red'\n"
                            "    property alias moving: motion.moving\n    WindowMotion { id: motion } }",
                            area);
    }

    QPoint centreOf(const QString &name, const WindowKey &key) const
    {
        QQuickItem *item = find(name, key);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }

    ManualClock clock;
    TestServices services{&clock};
    SystemState &system = services.root().system();
    QQmlEngine &engine = services.engine();
    std::unique_ptr<QQuickWindow> window;
};

// Counts the renders of a capture's texture, on the render thread.
class RenderCounter : public QObject
{
    Q_OBJECT

public:
    explicit RenderCounter(std::atomic<int> *renders) : m_renders(renders) {}

public Q_SLOTS:
    void count() { ++*m_renders; }

private:
    std::atomic<int> *m_renders;
};

} // namespace

class WindowFrameSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleBarDragMovesTheWindowAndReportsTheInteraction()
    {
        WindowFrameScene scene;
        QVERIFY(scene.window);
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        const QRectF before = scene.frame(filesWindow);
        const QPointF grab = before.topLeft() + QPointF(300, 20);
        QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, grab.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(scene.window.get(), (grab + QPointF(100, 48) * i / 8).toPoint());
        // Only the drawn window follows the pointer; the table changes when the drag ends.
        QCOMPARE(scene.frame(filesWindow), before);
        QVERIFY(scene.services.root().scheduler().interactions().contains(filesWindow.toString()));
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, (grab + QPointF(100, 48)).toPoint());

        QCOMPARE(scene.frame(filesWindow), before.translated(100, 48));
        QVERIFY(!scene.services.root().scheduler().interactions().contains(filesWindow.toString()));
    }

    // A window's material blurs what lies behind it: the desktop's stripes melt into one grey, and
    // where another window lies behind, that window shows through, blurred, lighter than the desktop.
    void windowsFrostWhatLiesBehindThem()
    {
        WindowFrameScene scene;
        QVERIFY(scene.window);
        const WindowKey store = WindowKey::app(AppID::appStore);
        scene.open(AppID::appStore);
        scene.open(AppID::music);
        scene.system.windows().moveWindow(store, QRectF(100, 100, 500, 400));
        scene.system.windows().moveWindow(music, QRectF(400, 200, 500, 400));
        // Only the material may show, whatever the apps draw.
        for (const WindowKey &key : {store, music}) {
            QQuickItem *content = scene.find("windowContentLoader", key);
            QVERIFY(content);
            content->setVisible(false);
        }
        // The blurs show once their placement has settled, on the scene's clock, and then fade in.
        for (const WindowKey &key : {store, music}) {
            QQuickItem *material = scene.find("windowMaterial", key);
            QVERIFY(material);
            QTRY_VERIFY(SceneQuery::firstNamed(material, "blurShaded"));
            QQuickItem *blur = SceneQuery::firstNamed(material, "blurShaded");
            QTRY_COMPARE((scene.clock.advance(16), blur->opacity()), 1.0);
        }
        const QImage image = scene.window->grabWindow().scaled(scene.window->size());
        const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)) / 255.0; };
        // In front of the desktop alone, inside the front window.
        for (int x = 700; x < 860; x += 8) {
            const double step = qAbs(grey(x, 420) - grey(x + 8, 420));
            QVERIFY2(step < 0.03, qPrintable(QStringLiteral("x %1: %2").arg(x).arg(step)));
        }
        const double overWindow = grey(500, 420);
        const double overDesktop = grey(800, 420);
        QVERIFY2(overWindow - overDesktop > 0.05, qPrintable(QStringLiteral("%1 %2").arg(overWindow).arg(overDesktop)));
    }

    // An item of the content that changes every frame is drawn straight: the window's picture of
    // its body, kept for the close and the fold into the Dock, is not redrawn for it, and the window
    // looks as it does through that picture, rounded corners included. Once the item stops, the
    // picture takes in its last change.
    void aMovingItemIsDrawnWithoutRedrawingTheBodysPicture()
    {
        WindowFrameScene scene;
        QVERIFY(scene.window);
        scene.open(AppID::music);
        QQuickWindow *window = scene.window.get();
        QQuickItem *picture = scene.find("windowBodyPicture", music);
        QQuickItem *mover = scene.addMovingItem(music, QRectF(160, 120, 80, 60));
        QVERIFY(picture && mover);
        const QRect around = scene.drawn(music).toAlignedRect().adjusted(-4, -4, 4, 4) & QRect(QPoint(), window->size());
        const QPoint moverCentre = mover->mapToScene(QPointF(40, 30)).toPoint();
        OrvoTest::waitUntilAtRest(window);
        const QImage throughPicture = OrvoTest::drawnPicture(window).scaled(window->size());

        std::atomic<int> renders = 0;
        std::atomic<int> frames = 0;
        RenderCounter counter{&renders};
        // The corner bands' pictures, counted together, once they exist.
        std::atomic<int> bandRenders = 0;
        RenderCounter bandCounter{&bandRenders};
        QList<QQuickItem *> bands;
        std::atomic<bool> bandsFound = false;
        std::atomic<bool> hooked = false;
        std::atomic<bool> bandsHooked = false;
        std::atomic<bool> counting = false;
        const auto count = [](QQuickItem *capture, RenderCounter *counter) {
            return bool(QObject::connect(capture->textureProvider()->texture(), SIGNAL(scheduledUpdateCompleted()),
                                         counter, SLOT(count()), Qt::DirectConnection));
        };
        const auto onFrame = connect(window, &QQuickWindow::beforeRendering, window, [&] {
            if (!hooked) {
                counting = count(picture, &counter);
                hooked = true;
            }
            if (bandsFound && !bandsHooked) {
                for (QQuickItem *band : std::as_const(bands))
                    counting = counting && count(band, &bandCounter);
                bandsHooked = true;
            }
            ++frames;
        }, Qt::DirectConnection);
        window->update();
        QTRY_VERIFY(hooked);
        QVERIFY(counting);
        mover->setProperty("moving", true);
        const QImage straight = OrvoTest::drawnPicture(window).scaled(window->size());
        // Text's edges blend a little differently drawn straight than through a picture; the rest
        // matches, the rounded corners to the level.
        const auto difference = [&](const QRect &area) {
            double sum = 0;
            int worst = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb a = throughPicture.pixel(x, y);
                    const QRgb b = straight.pixel(x, y);
                    const int most = std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                               qAbs(qBlue(a) - qBlue(b))});
                    sum += most;
                    worst = std::max(worst, most);
                }
            }
            return std::pair{sum / (area.width() * area.height()), worst};
        };
        const QRect frame = scene.drawn(music).toAlignedRect();
        for (const QPoint &corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            const int worst = difference(QRect(corner - QPoint(20, 20), QSize(40, 40)) & around).second;
            QVERIFY2(worst <= 3, qPrintable(QStringLiteral("%1 at %2, %3").arg(worst).arg(corner.x()).arg(corner.y())));
        }
        const double mean = difference(around).first;
        QVERIFY2(mean < 0.5, qPrintable(QString::number(mean)));

        bands = SceneQuery::named(window->contentItem(), "windowCornerBand");
        QCOMPARE(bands.size(), 2);
        bandsFound = true;
        window->update();
        QTRY_VERIFY(bandsHooked);
        QVERIFY(counting);

        renders = 0;
        bandRenders = 0;
        const QList<QColor> colours{Qt::green, Qt::blue};
        for (int step = 0; step < 20; ++step) {
            const int before = frames;
            mover->setProperty("color", colours[step % 2]);
            QTRY_VERIFY(frames > before);
        }
        QCOMPARE(renders.load(), 0);
        // The item lies clear of the corners.
        QCOMPARE(bandRenders.load(), 0);
        QCOMPARE(OrvoTest::drawnPicture(window).scaled(window->size()).pixelColor(moverCentre), QColor(Qt::blue));

        mover->setProperty("moving", false);
        QTRY_COMPARE(renders.load(), 1);
        QCOMPARE(OrvoTest::drawnPicture(window).scaled(window->size()).pixelColor(moverCentre), QColor(Qt::blue));
        disconnect(onFrame);
    }

    // Content that hides the whole window (Now Playing) draws over no material, which no one would
    // see; the material comes back when the content stops covering, or while the window fades.
    void aWindowItsContentCoversDrawsNoMaterial()
    {
        WindowFrameScene scene;
        QVERIFY(scene.window);
        scene.open(AppID::music);
        QQuickItem *material = scene.find("windowMaterial", music);
        QQuickItem *frame = scene.find("windowFrame", music);
        QVERIFY(material && frame);
        QVERIFY(material->isVisible());
        // Pages change on the scene's clock.
        scene.system.pages().setMusicPage(MusicPage::nowPlaying);
        QTRY_VERIFY((scene.clock.advance(16), !material->isVisible()));
        // The desktop's stripes do not show through.
        const QImage image = OrvoTest::drawnPicture(scene.window.get()).scaled(scene.window->size());
        const QRect inside = scene.frame(music).toRect().adjusted(40, 60, -40, -20);
        for (int x = inside.left(); x < inside.right(); x += 40) {
            for (const int y : {inside.top(), inside.bottom()}) {
                const int step = qAbs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 8, y)));
                QVERIFY2(step < 60, qPrintable(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(step)));
            }
        }
        frame->setOpacity(0.5);
        QVERIFY(material->isVisible());
        frame->setOpacity(1);
        QVERIFY(!material->isVisible());
        scene.system.pages().setMusicPage(MusicPage::library);
        QTRY_VERIFY((scene.clock.advance(16), material->isVisible()));
    }

    void dragToTheLeftEdgeTilesAndDoubleClickZooms()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        const QRectF before = scene.frame(filesWindow);
        const QPointF grab = before.topLeft() + QPointF(300, 20);
        QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, grab.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(scene.window.get(), (grab + (QPointF(1, 300) - grab) * i / 8).toPoint());
        QCOMPARE(scene.system.windows().tiling().snapZone(), std::optional(SnapZone::left));
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, QPoint(1, 300));
        QCOMPARE(scene.system.windows().tiling().snapZone(), std::nullopt);
        const WindowState tiled = *scene.system.windows().windowState(filesWindow);
        QVERIFY(tiled.tiledFrom.has_value());
        const QRectF area = WindowGeometry::tileArea(scene.system.windows().workArea(), scene.system.preferences().tileMargins());
        QCOMPARE(tiled.frame, WindowGeometry::fitTile(scene.system.windows().tiling().snapFrame(SnapZone::left),
                                                      WindowGeometry::minimumSize(AppID::files), area));

        QTest::mouseDClick(scene.window.get(), Qt::LeftButton, {},
                           (tiled.frame.topLeft() + QPointF(300, 20)).toPoint());
        QVERIFY(scene.system.windows().windowState(filesWindow)->isFullScreen);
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
        WindowFrameScene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        const QRectF before = scene.frame(filesWindow);
        scene.drag(before.topLeft() + start, before.topLeft() + start + QPointF(120, 60));
        QCOMPARE(scene.frame(filesWindow).bottom(), before.bottom());
        QCOMPARE(scene.frame(filesWindow).left(), before.left());
    }

    // File panels have no title bar: they move from the areas their views report, and only there;
    // other windows never consult those areas.
    void panelDragAreasMoveOnlyFilePanels()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        scene.system.windows().openFilePicker(picker, false);
        scene.clock.advance(0);
        QQuickItem *pickerWindow = scene.find("windowFrame", picker);
        QVERIFY(pickerWindow);
        QTRY_COMPARE(pickerWindow->parentItem()->property("appear").toReal(), 1.0);
        QVERIFY(scene.addPanelDragArea(picker, QRectF(0, 0, 400, 52)));
        QVERIFY(scene.addPanelDragArea(filesWindow, QRectF(0, 200, 400, 60)));

        const QRectF panel = scene.frame(picker);
        scene.drag(panel.topLeft() + QPointF(200, 30), panel.topLeft() + QPointF(260, 70));
        QCOMPARE(scene.frame(picker), panel.translated(60, 40));
        const QRectF moved = scene.frame(picker);
        scene.drag(moved.topLeft() + QPointF(200, 100), moved.topLeft() + QPointF(260, 140));
        QCOMPARE(scene.frame(picker), moved);

        scene.system.windows().focus(filesWindow);
        const QRectF window = scene.frame(filesWindow);
        scene.drag(window.topLeft() + QPointF(300, 230), window.topLeft() + QPointF(360, 270));
        QCOMPARE(scene.frame(filesWindow), window);
    }

    void edgeResizeStopsAtTheMinimumSize()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        const QRectF before = scene.frame(filesWindow);
        QVERIFY(before.width() > 640);
        // The left strip's middle, 2 points inside the window.
        const QPointF start(before.left() + 2, before.center().y());
        scene.drag(start, start + QPointF(200, 0));
        const QRectF after = scene.frame(filesWindow);
        QCOMPARE(after.width(), 640.0);
        QCOMPARE(after.right(), before.right());
        QCOMPARE(after.height(), before.height());

        // The bottom-right corner grows both ways.
        const QPointF corner = after.bottomRight() - QPointF(2, 2);
        scene.drag(corner, corner + QPointF(40, 30));
        QCOMPARE(scene.frame(filesWindow).size(), after.size() + QSizeF(40, 30));
    }

    void pressOnABackgroundWindowFocusesAndRaisesIt()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        scene.open(AppID::settings);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        QCOMPARE(scene.system.windows().zOrder().last(), WindowKey::app(AppID::settings));
        // A point of the files window that settings does not cover.
        const QRectF f = scene.frame(filesWindow);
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
        QCOMPARE(scene.system.windows().zOrder().last(), filesWindow);
    }

    void contentSeesItsWindowAndWhetherItIsFocused()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        scene.open(AppID::settings);
        QQuickItem *content = scene.find("windowContentLoader", filesWindow);
        QVERIFY(content);
        // The app's view when it is built into the program, else an empty area.
        QCOMPARE(content->childItems().isEmpty(), WindowContentViews().viewFor(files.toString()).isEmpty());
        WindowEnvironment *env = WindowEnvironment::of(content);
        QVERIFY(env);
        QCOMPARE(env->windowKey(), files.toString());
        QVERIFY(!env->windowActive());
        QVERIFY(env->windowChrome());
        QCOMPARE(env->titleBarSpace().windowWidth, scene.frame(filesWindow).width());
        scene.system.windows().focus(filesWindow);
        QVERIFY(env->windowActive());
    }

    // Views the content puts into the title bar animate within the window's render budget too: a
    // minimised window's budget is 0, so they stop.
    void titleBarViewsPauseWithTheirWindow()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        QQuickItem *content = scene.find("windowContentArea", filesWindow);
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
        QTRY_VERIFY((view = scene.find("titleBarTicker", filesWindow)));
        QVERIFY(view->property("running").toBool());

        scene.system.windows().minimize(filesWindow);
        QTRY_VERIFY(!view->property("running").toBool());
        chrome->setTrailing(&reporter, nullptr);
    }

    void trafficLightsCallTheModel()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        scene.open(AppID::music);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));

        QQuickItem *minimize = scene.find("trafficLight.minimize", music);
        QVERIFY(minimize);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {},
                          minimize->mapToScene(QPointF(5, 5)).toPoint());
        QVERIFY(scene.system.windows().windowState(music)->isMinimized);

        QQuickItem *close = scene.find("trafficLight.close", filesWindow);
        QVERIFY(close);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, close->mapToScene(QPointF(5, 5)).toPoint());
        scene.clock.advance(1000);
        QVERIFY(!scene.system.windows().windowState(filesWindow));
    }

    // Resting on the green control opens the panel after 0.45 s; crossing the gap into the panel
    // keeps it; leaving both closes it 0.25 s later.
    void tilingPanelFollowsThePointerWithItsDelays()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        QQuickItem *green = scene.find("trafficLight.zoom", filesWindow);
        QVERIFY(green);
        // The panel is made only once the pointer first comes to the green control.
        QVERIFY(!scene.find("tilePanel", filesWindow));
        QTest::mouseMove(scene.window.get(), green->mapToScene(QPointF(5, -30)).toPoint());
        QTest::mouseMove(scene.window.get(), green->mapToScene(QPointF(5, 5)).toPoint());
        QTRY_VERIFY(scene.find("tilePanel", filesWindow));
        QQuickItem *panel = scene.find("tilePanel", filesWindow);
        const auto shown = [&] { return panel->property("shown").toBool(); };
        scene.clock.advance(449);
        QVERIFY(!shown());
        scene.clock.advance(1);
        QVERIFY(shown());
        QTRY_COMPARE(panel->opacity(), 1.0);

        // The 7-point gap under the controls, then the panel.
        QTest::mouseMove(scene.window.get(), green->mapToScene(QPointF(5, 13)).toPoint());
        scene.clock.advance(200);
        QTest::mouseMove(scene.window.get(), scene.centreOf("tileButton.two", filesWindow));
        scene.clock.advance(1000);
        QVERIFY(shown());

        QTest::mouseMove(scene.window.get(), QPoint(1200, 700));
        scene.clock.advance(249);
        QVERIFY(shown());
        scene.clock.advance(1);
        QVERIFY(!shown());

        // A short rest opens nothing; a click toggles full screen without the panel.
        QTest::mouseMove(scene.window.get(), green->mapToScene(QPointF(5, 5)).toPoint());
        scene.clock.advance(300);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, green->mapToScene(QPointF(5, 5)).toPoint());
        QVERIFY(!shown());
        QVERIFY(scene.system.windows().windowState(filesWindow)->isFullScreen);
    }

    // Each choice closes the panel at once and places the window, and for the arrangements the
    // front-most other windows, as the tiling table says.
    void tileChoicesPlaceTheWindows_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("layoutIndex");
        const QStringList names{"left", "right", "top", "bottom", "fill", "two", "three", "four"};
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names[i])) << names[i] << i;
    }

    void tileChoicesPlaceTheWindows()
    {
        QFETCH(QString, layout);
        QFETCH(int, layoutIndex);
        WindowFrameScene scene;
        scene.open(AppID::music);
        scene.open(AppID::settings);
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        QQuickItem *panel = scene.openTilePanel(filesWindow);
        QVERIFY(panel);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, scene.centreOf("tileButton." + layout, filesWindow));
        QVERIFY(!panel->property("shown").toBool());

        const WindowTable &windows = scene.system.windows();
        const bool margins = scene.system.preferences().tileMargins();
        const QList<QRectF> cells = WindowGeometry::tileFrames(TileLayout(layoutIndex), windows.workArea(), margins);
        const QRectF area = WindowGeometry::tileArea(windows.workArea(), margins);
        const QList<WindowKey> placed{files, WindowKey::app(AppID::settings), music};
        for (qsizetype i = 0; i < cells.size() && i < placed.size(); ++i) {
            const QSizeF minimum = WindowGeometry::minimumSize(placed[i].owner());
            QCOMPARE(scene.frame(placed[i]), WindowGeometry::fitTile(cells[i], minimum, area));
        }
        QCOMPARE(windows.zOrder().last(), filesWindow);
    }

    void fullScreenRowTogglesAndNamesTheWayBack()
    {
        WindowFrameScene scene;
        scene.open(AppID::files);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        QVERIFY(scene.openTilePanel(filesWindow));
        QQuickItem *row = scene.find("tileRow.fullScreen", filesWindow);
        QVERIFY(row);
        QCOMPARE(row->property("title").toString(), QStringLiteral("Full Screen"));
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, scene.centreOf("tileRow.fullScreen", filesWindow));
        QVERIFY(scene.system.windows().windowState(filesWindow)->isFullScreen);
        QCOMPARE(row->property("title").toString(), QStringLiteral("Exit Full Screen"));
    }

    // An app window flows into its Dock icon; with reduced motion it fades where it stands.
    void minimisedAppWindowsFlowIntoTheirDockIcon()
    {
        WindowFrameScene scene;
        scene.system.dock().setDockIconFrames({{AppID::files, QRectF(600, 740, 50, 50)}});
        scene.open(AppID::files);
        scene.open(AppID::music);
        QQuickItem *filesFrame = scene.find("windowFrame", filesWindow);
        QVERIFY(filesFrame);
        scene.system.windows().minimize(filesWindow);
        QTRY_COMPARE(filesFrame->parentItem()->property("progress").toReal(), 0.0);
        const QRectF icon = scene.system.windows().dockIconRect(AppID::files);
        QCOMPARE(icon, QRectF(600, 707.5, 50, 50));
        const QRectF folded = scene.drawn(filesWindow);
        QVERIFY2((folded.topLeft() - icon.topLeft()).manhattanLength() < 1 && std::abs(folded.width() - 50) < 1,
                 qPrintable(QStringLiteral("drawn at %1,%2 %3 wide").arg(folded.x()).arg(folded.y()).arg(folded.width())));
        QCOMPARE(filesFrame->opacity(), 0.0);

        scene.system.preferences().setReduceMotion(true);
        QQuickItem *musicFrame = scene.find("windowFrame", music);
        const QRectF before = scene.frame(music);
        scene.system.windows().minimize(music);
        QTRY_COMPARE(musicFrame->parentItem()->property("progress").toReal(), 0.0);
        QCOMPARE(scene.drawn(music), before);
        QCOMPARE(musicFrame->opacity(), 0.0);
    }

    // Other windows shrink towards the Dock icon of their app, or the window's bottom centre
    // while the Dock has not reported it.
    void otherWindowsShrinkTowardsTheirDockAnchor_data()
    {
        QTest::addColumn<bool>("dockReported");
        QTest::newRow("icon reported") << true;
        QTest::newRow("no icon yet") << false;
    }

    void otherWindowsShrinkTowardsTheirDockAnchor()
    {
        QFETCH(bool, dockReported);
        WindowFrameScene scene;
        if (dockReported)
            scene.system.dock().setDockIconFrames({{AppID::files, QRectF(600, 740, 50, 50)}});
        scene.open(AppID::files);
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        scene.system.windows().openFilePicker(picker, false);
        scene.clock.advance(0);
        QQuickItem *frame = scene.find("windowFrame", picker);
        QVERIFY(frame);
        QTRY_COMPARE(frame->parentItem()->property("appear").toReal(), 1.0);
        const QRectF f = scene.frame(picker);
        const QPointF anchor = dockReported ? QPointF(625, 732.5) : QPointF(f.center().x(), f.bottom());

        scene.system.windows().minimize(picker);
        QTRY_COMPARE(frame->parentItem()->property("progress").toReal(), 0.0);
        const QRectF folded = scene.drawn(picker);
        QVERIFY(std::abs(folded.width() - f.width() * 0.05) < 0.5);
        // The anchor is the one point of the window that stays where it was.
        const QPointF unit((anchor.x() - f.left()) / f.width(), (anchor.y() - f.top()) / f.height());
        const QPointF kept(folded.left() + unit.x() * folded.width(), folded.top() + unit.y() * folded.height());
        QVERIFY2((kept - anchor).manhattanLength() < 1,
                 qPrintable(QStringLiteral("%1,%2").arg(kept.x()).arg(kept.y())));
    }
};

ORVO_TEST_MAIN(WindowFrameSceneTest)
#include "tst_windowframe.moc"
