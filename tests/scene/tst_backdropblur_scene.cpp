#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "Waits.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGTextureProvider>

#include <atomic>

#include <cmath>

#include <memory>

namespace {

// A checkerboard of 8-point squares: blurred, it reads as an even grey; sharp, as black and white.
// The blur reaches the bottom edge of what it blurs.
const char *const kBackdropBlurScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: scene
    width: 240; height: 160; visible: true
    property real corner: 0
    property real feather: 0
    property bool reduce: false

    Item {
        id: board
        anchors.fill: parent
        Grid {
            columns: 30
            Repeater {
                model: 600
                Rectangle {
                    required property int index
                    width: 8; height: 8
                    color: (index % 30 + Math.floor(index / 30)) % 2 ? "white" : "black"
                }
            }
        }
    }
    BackdropBlur {
        objectName: "blur"
        x: 60; y: 40; width: 120; height: 120
        source: board
        radius: 20
        corner: scene.corner
        feather: scene.feather
        reduceTransparency: reduce
    }
}
)";

// Black up to x = 122, white beyond, under a blur whose sampling the test sets; the edge lies on a
// texel boundary of the capture at both resolutions.
const char *const kBlurredEdgeScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: edgeWindow
    width: 240; height: 160; visible: true
    property real sampleScale: 0.5

    Rectangle {
        id: board
        anchors.fill: parent
        color: "white"
        Rectangle { width: 122; height: parent.height; color: "black" }
    }
    BackdropBlur {
        objectName: "blur"
        x: 60; y: 40; width: 120; height: 120
        source: board
        radius: 20
        sampleScale: edgeWindow.sampleScale
    }
}
)";

// A placement that tests move and resize while the clock stands still.
const char *const kPlacement = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 200; height: 200; visible: true
    Item {
        id: backdrop
        anchors.fill: parent
    }
    Item {
        id: panel
        objectName: "panel"
        width: 50; height: 50
        BackdropPlacement { objectName: "placement"; item: panel; backdrop: backdrop }
    }
}
)";

// A black board with a window far from the blur, clipped, whose content moves, and a part under
// the blur that the test recolours.
const char *const kAwayAndUnderScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 200; visible: true
    property alias mover: mover
    property alias under: under
    Item {
        id: board
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "black" }
        Rectangle { id: under; x: 240; y: 80; width: 160; height: 120; color: "black" }
        Item {
            x: 10; y: 10; width: 100; height: 100
            clip: true
            Rectangle { id: mover; width: 20; height: 20; color: "red" }
        }
    }
    BackdropBlur {
        objectName: "blur"
        x: 260; y: 110; width: 120; height: 80
        source: board
        radius: 20
    }
}
)";

// A still picture of a layer, copied beside it, over a board the test recolours. The picture's
// capture is declared last, which makes it the first read each frame; what the layer shows (%1) is
// drawn from the board, outside the layer.
const char *const kPictureOfALayerScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 320; height: 160; visible: true
    property alias under: under
    Rectangle {
        id: board
        anchors.fill: parent
        color: "black"
        Rectangle { id: under; x: 40; y: 40; width: 80; height: 80; color: "black" }
    }
    Item {
        id: layer
        width: 160; height: 160
        %1
    }
    ShaderEffectSource {
        id: picture
        x: 160; width: 160; height: 160
        sourceItem: layer
        live: false
    }
    BackdropChanges {
        source: layer
        capture: picture
        area: Qt.rect(0, 0, 160, 160)
    }
}
)";

// Counts the times a capture's texture asks to be drawn again, on the render thread.
class RedrawCounter : public QObject
{
    Q_OBJECT

public:
    std::atomic<int> redraws = 0;

public Q_SLOTS:
    void count() { ++redraws; }
};

double grey(QRgb pixel)
{
    return qGray(pixel) / 255.0;
}

} // namespace

class BackdropBlurSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;

    QImage grab() const { return scene->window->grabWindow().scaled(scene->window->size()); }

    // Waits until the blur has faded in over the board.
    QImage revealed()
    {
        QQuickItem *blur = scene->named("blur");
        [&] { QTRY_COMPARE(SceneQuery::named(blur, "blurShaded").value(0)->opacity(), 1.0); }();
        return grab();
    }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kBackdropBlurScene);
        QVERIFY(scene->ready());
    }

    void cleanup()
    {
        scene.reset();
    }

    void blursWhatLiesBehindAndNothingElse()
    {
        const QImage image = revealed();
        // Inside: an even grey wherever the checks were.
        for (const QPoint at : {QPoint(100, 80), QPoint(104, 80), QPoint(120, 120)})
            QVERIFY2(qAbs(grey(image.pixel(at)) - 0.5) < 0.08, qPrintable(QString::number(grey(image.pixel(at)))));
        // Outside: the board as it is.
        QCOMPARE(grey(image.pixel(20, 20)), 0.0);
        QCOMPARE(grey(image.pixel(28, 20)), 1.0);
    }

    void edgeOfWhatItBlursStaysCovered()
    {
        // The blur ends where the board ends: its last rows must not thin out to the sharp board.
        const QImage image = revealed();
        for (int x = 64; x < 176; x += 4)
            QVERIFY2(qAbs(grey(image.pixel(x, 158)) - 0.5) < 0.08, qPrintable(QStringLiteral("x %1: %2").arg(x).arg(grey(image.pixel(x, 158)))));
    }

    void cornersAndFeatherCutTheShape()
    {
        scene->window->setProperty("corner", 30);
        QImage image = revealed();
        // Just inside the square's corner but outside the rounded one: the sharp board.
        const double corner = grey(image.pixel(61, 41));
        QVERIFY(corner == 0.0 || corner == 1.0);
        QVERIFY(qAbs(grey(image.pixel(120, 41)) - 0.5) < 0.08);

        scene->window->setProperty("corner", 0);
        scene->window->setProperty("feather", 24);
        QTRY_VERIFY(grey(grab().pixel(120, 41)) != grey(image.pixel(120, 41)));
        image = grab();
        // On the edge the blur is half faded over the board; well inside it is whole.
        const double edge = grey(image.pixel(120, 40));
        QVERIFY2(qAbs(edge - 0.5) > 0.15 && edge > 0.1 && edge < 0.9, qPrintable(QString::number(edge)));
        QVERIFY(qAbs(grey(image.pixel(120, 80)) - 0.5) < 0.08);
    }

    // A straight edge blurs into the Gaussian profile of the blur's radius, whether the passes read
    // every tap or, one texel apart, read them in pairs.
    void edgeBlursToAGaussianProfile_data()
    {
        QTest::addColumn<qreal>("sampleScale");
        QTest::addColumn<bool>("paired");
        QTest::newRow("quarter resolution, taps in pairs") << 0.25 << true;
        QTest::newRow("half resolution, every tap") << 0.5 << false;
    }

    void edgeBlursToAGaussianProfile()
    {
        QFETCH(qreal, sampleScale);
        QFETCH(bool, paired);
        QmlScene edgeScene(kBlurredEdgeScene);
        QVERIFY(edgeScene.ready());
        edgeScene.window->setProperty("sampleScale", sampleScale);
        QQuickItem *shaded = SceneQuery::named(edgeScene.named("blur"), "blurShaded").value(0);
        QTRY_COMPARE(shaded->opacity(), 1.0);
        QCOMPARE(shaded->property("paired").toBool(), paired);
        const QImage image = edgeScene.window->grabWindow().scaled(edgeScene.window->size());
        const double sigma = 20;
        for (int x = 82; x <= 162; x += 10) {
            const double distance = x + 0.5 - 122;
            const double expected = 0.5 * std::erfc(-distance / (sigma * std::sqrt(2.0)));
            const double shown = grey(image.pixel(x, 100));
            QVERIFY2(qAbs(shown - expected) < 0.03,
                     qPrintable(QStringLiteral("x %1: %2, expected %3").arg(x).arg(shown).arg(expected)));
        }
    }

    // Motion elsewhere in what the blur captures leaves the blur's textures alone; a change under
    // it shows in it.
    void redrawsOnlyForChangesUnderIt()
    {
        QmlScene awayScene(kAwayAndUnderScene);
        QVERIFY(awayScene.ready());
        QQuickWindow *window = awayScene.window.get();
        QQuickItem *blur = awayScene.named("blur");
        QQuickItem *capture = SceneQuery::named(blur, "blurCapture").value(0);
        QVERIFY(capture);
        QTRY_COMPARE(SceneQuery::named(blur, "blurShaded").value(0)->opacity(), 1.0);

        RedrawCounter counter;
        std::atomic<bool> hooked = false;
        std::atomic<int> frames = 0;
        const auto onFrame = connect(window, &QQuickWindow::beforeRendering, window, [&] {
            if (!hooked) {
                QSGTexture *texture = capture->textureProvider()->texture();
                const int signal = texture->metaObject()->indexOfSignal("updateRequested()");
                QObject::connect(texture, texture->metaObject()->method(signal), &counter,
                                 counter.metaObject()->method(counter.metaObject()->indexOfSlot("count()")),
                                 Qt::DirectConnection);
                hooked = true;
            }
            ++frames;
        }, Qt::DirectConnection);
        window->update();
        QTRY_VERIFY(hooked);

        QQuickItem *mover = awayScene.item("mover");
        for (int step = 1; step <= 30; ++step) {
            const int before = frames;
            mover->setX(step * 2);
            QTRY_VERIFY(frames > before);
        }
        QCOMPARE(counter.redraws.load(), 0);

        const double shown = grey(window->grabWindow().scaled(window->size()).pixel(320, 150));
        // Drawn as the window draws it: a grab would take the change into a frame of its own.
        const int before = frames;
        awayScene.item("under")->setProperty("color", QColor(Qt::white));
        QTRY_VERIFY(frames > before);
        QTRY_VERIFY(grey(window->grabWindow().scaled(window->size()).pixel(320, 150)) > shown + 0.5);
        disconnect(onFrame);
    }

    // One change under the glass draws one frame: its textures are redrawn within that frame.
    void aChangeUnderItDrawsOneFrame()
    {
        QmlScene underScene(kAwayAndUnderScene);
        QVERIFY(underScene.ready());
        QQuickWindow *window = underScene.window.get();
        QTRY_COMPARE(SceneQuery::named(underScene.named("blur"), "blurShaded").value(0)->opacity(), 1.0);
        OrvoTest::waitUntilAtRest(window);

        const double shown = grey(OrvoTest::drawnPicture(window).scaled(window->size()).pixel(320, 150));
        std::atomic<int> drawn = 0;
        const auto swaps = connect(window, &QQuickWindow::frameSwapped, window, [&] { ++drawn; }, Qt::DirectConnection);
        underScene.item("under")->setProperty("color", QColor(Qt::white));
        QTRY_VERIFY(drawn > 0);
        // A frame asked after the change's own comes within this stretch.
        OrvoTest::framesOver(window, 1000);
        disconnect(swaps);
        QCOMPARE(drawn.load(), 1);
        QVERIFY(grey(OrvoTest::drawnPicture(window).scaled(window->size()).pixel(320, 150)) > shown + 0.5);
    }

    // A still picture of an area follows what the area shows, though nothing there changed but a
    // capture of what lies outside it: glass blurring what is behind, or a still copy of it.
    void aPictureFollowsCapturesInsideIt_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::newRow("glass") << QStringLiteral(
            "BackdropBlur { objectName: 'inner'; x: 20; y: 20; width: 120; height: 120; source: board; radius: 4 }");
        QTest::newRow("still copy") << QStringLiteral(
            "ShaderEffectSource { id: copy; objectName: 'inner'; x: 20; y: 20; width: 120; height: 120\n"
            "    sourceItem: board; sourceRect: Qt.rect(20, 20, 120, 120); live: false }\n"
            "BackdropChanges { source: board; capture: copy; area: Qt.rect(20, 20, 120, 120) }");
    }

    void aPictureFollowsCapturesInsideIt()
    {
        QFETCH(QString, inner);
        QmlScene pictureScene(QString::fromUtf8(kPictureOfALayerScene).arg(inner).toUtf8().constData());
        QVERIFY(pictureScene.ready());
        QQuickWindow *window = pictureScene.window.get();
        const QList<QQuickItem *> shaded = SceneQuery::named(pictureScene.named("inner"), "blurShaded");
        if (!shaded.isEmpty())
            QTRY_COMPARE(shaded.first()->opacity(), 1.0);
        const auto shownAt = [&](int x) {
            return grey(OrvoTest::drawnPicture(window).scaled(window->size()).pixel(x, 80));
        };
        QTRY_VERIFY(shownAt(240) < 0.2);

        pictureScene.item("under")->setProperty("color", QColor(Qt::white));
        QTRY_VERIFY(shownAt(80) > 0.8);
        QTRY_VERIFY(shownAt(240) > 0.8);
    }

    void reducedTransparencyShowsAPlainFill()
    {
        revealed();
        scene->window->setProperty("reduce", true);
        QQuickItem *blur = scene->named("blur");
        QVERIFY(!SceneQuery::named(blur, "blurShaded").value(0)->isVisible());
        QVERIFY(SceneQuery::named(blur, "blurFallback").value(0)->isVisible());
    }

    void revealWaitsForThePlacementToSettle()
    {
        ManualClock clock;
        QmlScene placementScene(kPlacement, &clock);
        QVERIFY(placementScene.ready());
        QObject *placement = placementScene.window->findChild<QObject *>(QStringLiteral("placement"));
        QQuickItem *panel = placementScene.named("panel");

        // At rest: shown on the second check, the first one that finds it unmoved.
        clock.advance(16);
        QCOMPARE(placement->property("revealed").toBool(), false);
        clock.advance(16);
        QCOMPARE(placement->property("revealed").toBool(), true);

        // Entering a window again starts over; a panel that keeps moving shows 0.5 s after it entered.
        panel->setParentItem(nullptr);
        panel->setParentItem(placementScene.window->contentItem());
        QCOMPARE(placement->property("revealed").toBool(), false);
        for (int elapsed = 16; elapsed < 500; elapsed += 16) {
            panel->setX(panel->x() + 2);
            clock.advance(16);
            QVERIFY2(!placement->property("revealed").toBool(), qPrintable(QString::number(elapsed)));
        }
        panel->setX(panel->x() + 2);
        clock.advance(16);
        QCOMPARE(placement->property("revealed").toBool(), true);

        // An empty frame never shows, and waits without a timer until it has a size.
        const qreal width = panel->width();
        panel->setParentItem(nullptr);
        panel->setWidth(0);
        panel->setParentItem(placementScene.window->contentItem());
        clock.advance(2000);
        QCOMPARE(placement->property("revealed").toBool(), false);
        QCOMPARE(clock.pendingCount(placement), 0);
        panel->setWidth(width);
        clock.advance(16);
        QCOMPARE(placement->property("revealed").toBool(), true);
    }
};

ORVO_TEST_MAIN(BackdropBlurSceneTest)
#include "tst_backdropblur_scene.moc"
