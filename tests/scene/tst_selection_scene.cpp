/*
 * Checks by geometry and by pixels how a selection marquee and a run of joined selected rows are
 * drawn. Each test gets its own exposed window, sets the marquee through window properties where
 * it needs one, and samples a grabbed image at fixed points. The black and white grounds make the
 * expected blends easy to work out by hand.
 */
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>

#include <memory>

namespace {

// A marquee over a black area, and a run of three selected rows on white.
const char *const kSelectionScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 200; visible: true
    color: "white"
    property rect marquee
    property bool marqueeShown: false

    Rectangle {
        width: 200; height: 200
        color: "black"
        SelectionRectangle { objectName: "marquee"; rect: marquee; shown: marqueeShown }
    }
    Column {
        x: 220; y: 20
        SelectedRowShape { width: 160; height: 24; radius: 6; color: "red"; joinsBelow: true }
        SelectedRowShape { width: 160; height: 24; radius: 6; color: "red"; joinsAbove: true; joinsBelow: true }
        SelectedRowShape { width: 160; height: 24; radius: 6; color: "red"; joinsAbove: true }
    }
}
)";

// Allows 3 of 255 in each colour channel for rounding in blending and scaling; alpha is not
// compared.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

class SelectionSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;

    // A grab comes in device pixels; scaled to the window's size, its pixel coordinates equal
    // scene points on a display of any scale.
    QImage grab() const { return window->grabWindow().scaled(window->size()); }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kSelectionScene);
        window = scene->window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        scene.reset();
        window = nullptr;
    }

    void marqueeShowsAtOnceAndFadesOutInPlace()
    {
        QQuickItem *marquee = SceneQuery::named(window->contentItem(), "marquee").value(0);
        // Dragged up and to the left: the rectangle counts from its smaller corner.
        window->setProperty("marquee", QRectF(120, 90, -100, -60));
        window->setProperty("marqueeShown", true);
        // Read without a wait, so showing has to take effect at once, with no fade in.
        QCOMPARE(marquee->opacity(), 1.0);
        QCOMPARE(QRectF(marquee->position(), marquee->size()), QRectF(20, 30, 100, 60));

        // Grey 0.55 at 0.25 over black inside; grey 0.85 at 0.7 on the 1-point edge.
        const QImage shown = grab();
        // Inside, 0.55 x 0.25 over black gives 0.1375, about 35 of 255.
        QVERIFY(near(shown.pixelColor(70, 60), QColor::fromRgbF(0.1375f, 0.1375f, 0.1375f)));
        // The edge lies over the fill, not over bare black: 0.85 x 0.7 + 0.1375 x 0.3 = 0.63625.
        QVERIFY(near(shown.pixelColor(20, 60), QColor::fromRgbF(0.63625f, 0.63625f, 0.63625f)));
        QVERIFY(near(shown.pixelColor(10, 60), Qt::black));

        window->setProperty("marqueeShown", false);
        // No events have run since the line above, so the fade can hardly have begun; a marquee
        // hidden at once would fail here.
        QVERIFY(marquee->opacity() > 0.9);
        QVERIFY(marquee->isVisible());
        QTRY_COMPARE(marquee->opacity(), 0.0);
        QVERIFY(!marquee->isVisible());
        // Fading must not move the rectangle back to the origin.
        QCOMPARE(marquee->x(), 20.0);
    }

    void zeroSizeMarqueeDrawsNothing()
    {
        window->setProperty("marquee", QRectF(50, 50, 0, 0));
        window->setProperty("marqueeShown", true);
        const QImage image = grab();
        // The 20-point square around 50, 50 would also catch an edge line drawn about the empty
        // rectangle.
        for (int y = 40; y < 60; ++y) {
            for (int x = 40; x < 60; ++x)
                QVERIFY2(near(image.pixelColor(x, y), Qt::black), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    // Rows at y 20, 44 and 68, x 220 to 380: only the block's four outer corners are rounded.
    void runOfThreeRowsReadsAsOneBlock()
    {
        const QImage image = grab();
        const QColor red(Qt::red);
        const QColor white(Qt::white);
        struct Probe { int x; int y; QColor expected; const char *where; };
        // Three rows of 24 from y 20 end at pixel 91, and 160 from x 220 ends at 379. A corner
        // pixel shows the white ground where it is rounded and red where a join keeps it square;
        // 43 and 44 are the two sides of the first seam, 67 and 68 of the second.
        const Probe probes[] = {
            {220, 20, white, "top-left of the block"},
            {379, 20, white, "top-right of the block"},
            {220, 91, white, "bottom-left of the block"},
            {379, 91, white, "bottom-right of the block"},
            {220, 43, red, "first row's bottom-left, joined below"},
            {379, 44, red, "second row's top-right, joined above"},
            {220, 67, red, "second row's bottom-left, joined below"},
            {379, 68, red, "third row's top-right, joined above"},
            {300, 56, red, "middle"},
        };
        for (const Probe &p : probes)
            QVERIFY2(near(image.pixelColor(p.x, p.y), p.expected), p.where);
    }
};

ORVO_TEST_MAIN(SelectionSceneTest)
#include "tst_selection_scene.moc"
