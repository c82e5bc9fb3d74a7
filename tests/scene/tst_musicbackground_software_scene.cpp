/*
 * Runs a cover-art background in a real window on Qt Quick's software renderer and judges the
 * picture it draws. Each pass writes a cover to a temporary folder, hands its path to the item,
 * waits until the driver holds a new fallback image, then grabs the window and checks its mean
 * colour. Through both covers the driver must stay stopped and send no frame signal.
 */
#include "Apps/Music/Background/AMLLBackgroundDriver.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "TestMain.h"

#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

const char *const kSoftwareBackgroundScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property alias background: background
    AMLLBackground { id: background; anchors.fill: parent; light: true; playing: true }
}
)";

QColor softwareBackgroundMean(const QImage &image)
{
    double r = 0, g = 0, b = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            r += qRed(rgb.pixel(x, y));
            g += qGreen(rgb.pixel(x, y));
            b += qBlue(rgb.pixel(x, y));
        }
    }
    const double n = double(rgb.width()) * rgb.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

} // namespace

// The software adaptation has no shaders: the background shows the cover blurred once instead.
class MusicBackgroundSoftwareSceneTest : public QObject
{
    Q_OBJECT

public:
    // Qt wants the graphics API chosen before the first window is constructed, so this happens
    // with the test object and not inside the test.
    MusicBackgroundSoftwareSceneTest() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

private:
    QTemporaryDir covers;

    QString cover(const char *name, QRgb color)
    {
        // A wide cover: the view fills with its middle.
        QImage image(300, 100, QImage::Format_RGB32);
        // White sides expose wrong scaling: the whole cover squeezed into the view would average
        // red to about (243, 180, 180), a saturation near 66, below the 80 demanded later.
        image.fill(qRgb(255, 255, 255));
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                image.setPixel(x, y, color);
        const QString path = covers.filePath(QString::fromLatin1(name));
        image.save(path);
        return path;
    }

private Q_SLOTS:
    void showsTheBlurredCoverAndFollowsItsChanges()
    {
        // Declared before the scene, which holds a pointer to it, so that it is destroyed after
        // the scene.
        ManualClock clock;
        QmlScene scene(kSoftwareBackgroundScene, &clock);
        QVERIFY(scene.ready());
        QQuickItem *background = scene.item("background");
        auto *driver = background->findChild<AMLLBackgroundDriver *>(QStringLiteral("backgroundDriver"));
        QVERIFY(driver);
        QVERIFY(!background->property("shaded").toBool());
        QQuickItem *fallback = scene.named("backgroundFallback");
        QVERIFY(fallback && fallback->isVisible());
        QVERIFY(!scene.named("backgroundMeshes")->isVisible());

        QSignalSpy frames(driver, &AMLLBackgroundDriver::frameAdvanced);
        for (const auto &[name, color, hue] : {std::tuple{"red.png", qRgb(220, 30, 30), 0},
                                               std::tuple{"green.png", qRgb(30, 200, 40), 120}}) {
            // Taken before the artwork changes; otherwise the wait could be satisfied by the
            // previous cover's image.
            const qint64 shown = driver->fallbackCover().cacheKey();
            background->setProperty("artwork", cover(name, color));
            QTRY_VERIFY(!driver->fallbackCover().isNull() && driver->fallbackCover().cacheKey() != shown);
            clock.advance(1000);
            // The middle third of the cover fills the 4:3 view; blurred, its colour still rules.
            const QColor mean = softwareBackgroundMean(scene.window->grabWindow());
            // Hue is a circle: a mean of 350 lies 350 from red's 0 one way but 10 the other, and
            // the smaller distance counts.
            QVERIFY2(std::min(std::abs(mean.hue() - hue), 360 - std::abs(mean.hue() - hue)) < 20, qPrintable(mean.name()));
            // A grey mean has hue -1, which would pass as red above, so the colour must also be
            // strong.
            QVERIFY2(mean.saturation() > 80, qPrintable(mean.name()));
        }
        QVERIFY(!driver->running());
        QCOMPARE(frames.count(), 0);
    }
};

ORVO_TEST_MAIN(MusicBackgroundSoftwareSceneTest)
#include "tst_musicbackground_software_scene.moc"
