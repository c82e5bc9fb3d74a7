#include "QmlScene.h"
#include "TestMain.h"

#include <QImage>

namespace {

// A white bar on black, blurred, beside a glow of it and a red square cut to a circle.
const char *const kEffectsScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 300; height: 100; visible: true; color: "black"

    Rectangle { id: bar; width: 100; height: 100; color: "transparent"; visible: false
        Rectangle { x: 40; width: 20; height: 100; color: "white" } }
    ShaderEffectSource { id: barPicture; sourceItem: bar; hideSource: true; visible: false; width: 100; height: 100 }
    Blur { width: 100; height: 100; source: barPicture; radius: 12 }
    Blur { x: 100; width: 100; height: 100; source: barPicture; radius: 12; color: Qt.rgba(0, 1, 0, 1) }

    Rectangle { id: red; width: 100; height: 100; color: "red"; visible: false }
    ShaderEffectSource { id: redPicture; sourceItem: red; hideSource: true; visible: false; width: 100; height: 100 }
    Mask { x: 200; width: 100; height: 100; source: redPicture
        maskSource: Rectangle { width: 100; height: 100; radius: 50 } }
}
)";

} // namespace

class KitEffectsSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void effectsDrawWhatTheyPromise_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("low");
        QTest::addColumn<QColor>("high");
        // The blur spreads the bar's edge: beside it grey, in its middle still near white.
        QTest::newRow("blur beside the bar") << QPoint(38, 50) << QColor(40, 40, 40) << QColor(215, 215, 215);
        QTest::newRow("blur far from the bar") << QPoint(5, 50) << QColor(0, 0, 0) << QColor(10, 10, 10);
        QTest::newRow("blur in the bar") << QPoint(50, 50) << QColor(150, 150, 150) << QColor(255, 255, 255);
        // The glow is the blurred shape in its colour alone.
        QTest::newRow("glow beside the bar") << QPoint(138, 50) << QColor(0, 40, 0) << QColor(10, 215, 10);
        // The mask keeps the circle and cuts the corners.
        QTest::newRow("mask's middle") << QPoint(250, 50) << QColor(245, 0, 0) << QColor(255, 10, 10);
        QTest::newRow("mask's corner") << QPoint(203, 3) << QColor(0, 0, 0) << QColor(10, 10, 10);
    }
    void effectsDrawWhatTheyPromise()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, low);
        QFETCH(QColor, high);
        QmlScene scene(kEffectsScene);
        QVERIFY(scene.ready());
        const auto within = [&] {
            const QImage image = scene.window->grabWindow();
            const QColor c = image.pixelColor(point * image.devicePixelRatio());
            return c.red() >= low.red() && c.red() <= high.red() && c.green() >= low.green()
                   && c.green() <= high.green() && c.blue() >= low.blue() && c.blue() <= high.blue();
        };
        QTRY_VERIFY2(within(), qPrintable(scene.window->grabWindow().pixelColor(point).name()));
    }
};

ORVO_TEST_MAIN(KitEffectsSceneTest)
#include "tst_kiteffects_scene.moc"
