/*
 * Puts a press-bounce button, a replacing symbol and a hover-lift card in one window and checks
 * their motion and shadows through the properties of their inner items and, for the resting
 * shadow, through grabbed pixels. The scene is built afresh before each test and dropped after it,
 * so a press or hover left by one cannot reach the next. The press spring and symbol tests install
 * stepped animation time before the change that starts the motion, then advance it by hand. The
 * hover and Dock tests wait in real time instead.
 */
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Core/Motion/MotionKit.h"

#include "SceneQuery.h"
#include "QmlScene.h"
#include "SteppedAnimationTime.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>

namespace {

// A press-bounce button whose content is a small square in its middle, so that its corners are
// transparent, and a lifted card.
const char *const kMotionKitScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 320; height: 200; visible: true
    property int clicks: 0
    property bool bounceShadow: true

    PressBounceStyle {
        objectName: "button"
        x: 20; y: 20; width: 60; height: 60
        shadow: bounceShadow
        onClicked: clicks += 1
        Item {
            width: 60; height: 60
            Rectangle { anchors.centerIn: parent; width: 20; height: 20; color: "tomato" }
        }
    }

    ReplacingSymbol {
        objectName: "status"
        x: 120; y: 150
        name: "checkmark.circle.fill"
        size: 15
    }

    HoverLift {
        objectName: "card"
        x: 180; y: 60; width: 80; height: 80
        hoverScale: 1.04
        rise: 3
        cornerRadius: 8
        Rectangle { width: 80; height: 80; radius: 8; color: "steelblue" }
    }
}
)";

} // namespace

class MotionKitSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;

    QQuickWindow *window() const { return scene->window.get(); }

    // Gives null when no visible item has the name. Items that start hidden, such as the card's
    // live shadow, are therefore fetched with firstNamed.
    QQuickItem *item(const char *name) const { return SceneQuery::visibleNamed(window()->contentItem(), name).value(0); }

    // The scale an item shows every 10 ms of animation time over the next `ms`.
    static QList<double> scaleCourse(SteppedAnimationTime &time, QQuickItem *item, int ms)
    {
        QList<double> course;
        // Time moves before the scale is read, so entry 0 belongs to 10 ms and entry i to (i + 1)
        // * 10 ms. The comparison with the spring curve counts on that offset.
        for (int t = 0; t < ms; t += 10) {
            time.step(10);
            course << item->scale();
        }
        return course;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stepped animation time needs the basic render loop, chosen when the first window shows.
        qputenv("QSG_RENDER_LOOP", "basic");
    }

    // Qt Test runs this before each test function and again before each data row. If a check fails
    // here, the test itself is not run.
    void init()
    {
        scene = std::make_unique<QmlScene>(kMotionKitScene);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window(), OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        scene.reset();
    }

    void pressBounceSpringsOnTheWholeRectangle_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<double>("restingShadow");
        // The rows differ in opacity alone: radius and offset are expected to move the same way
        // even where the shadow is off.
        QTest::addColumn<double>("pressedShadow");
        QTest::newRow("with shadow") << true << 0.18 << 0.08;
        QTest::newRow("without shadow") << false << 0.0 << 0.0;
    }
    void pressBounceSpringsOnTheWholeRectangle()
    {
        QFETCH(bool, shadow);
        QFETCH(double, restingShadow);
        QFETCH(double, pressedShadow);
        window()->setProperty("bounceShadow", shadow);
        QQuickItem *button = item("button");
        QQuickItem *body = item("pressBounceBody");
        QObject *cast = SceneQuery::visibleNamed(body, "pressBounceShadow").value(0);
        QCOMPARE(cast->property("shadowOpacity").toDouble(), restingShadow);
        QCOMPARE(cast->property("shadowRadius").toDouble(), 4.0);
        QCOMPARE(cast->property("shadowY").toDouble(), 2.0);

        // The transparent corner takes the press as well as the square, and both ways the content
        // follows the press spring, overshooting as it goes.
        SteppedAnimationTime time;
        // Installed before the press, so that the spring starts on stepped time and its samples
        // fall on known moments.
        time.install();
        const MotionCurve &spring = MotionKit::pressSpring();
        // Scene point (23, 23), well outside the coloured square, which covers 40 to 60 both ways.
        // It is worked out once, so press and release hit the same spot.
        const QPoint corner = button->mapToScene(QPointF(3, 3)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, {}, corner);
        QVERIFY(button->property("pressed").toBool());
        // The extra 100 ms carry the samples past the spring's end, so the last one shows the
        // resting scale.
        const QList<double> pressing = scaleCourse(time, body, spring.duration + 100);
        for (int i = 0; i < pressing.size(); ++i) {
            // Held at 1 for the samples taken after the spring has ended.
            const double progress = std::min(1.0, (i + 1) * 10.0 / spring.duration);
            // A full press takes 0.06 off the scale: a curve value of 1 gives 0.94, and an
            // overshoot to 1.2 gives 0.928.
            QVERIFY2(qAbs(pressing[i] - (1 - 0.06 * spring.easing.valueForProgress(progress))) < 1e-3,
                     qPrintable(QString::number(i * 10)));
        }
        // Only an overshoot gets here: a scale under 0.93 needs a curve value above about 1.17,
        // while a curve that merely settles stops at 0.94.
        QVERIFY(*std::min_element(pressing.begin(), pressing.end()) < 0.93);
        QCOMPARE(pressing.last(), 0.94);
        QVERIFY(qAbs(cast->property("shadowOpacity").toDouble() - pressedShadow) < 1e-6);
        QVERIFY(qAbs(cast->property("shadowRadius").toDouble() - 1.5) < 1e-6);
        QVERIFY(qAbs(cast->property("shadowY").toDouble() - 0.5) < 1e-6);

        QTest::mouseRelease(window(), Qt::LeftButton, {}, corner);
        // Checked before time is stepped again: the click comes with the release and does not wait
        // for the spring back.
        QCOMPARE(window()->property("clicks").toInt(), 1);
        const QList<double> releasing = scaleCourse(time, body, spring.duration + 100);
        // On the way back the overshoot shows as a scale above full size.
        QVERIFY(*std::max_element(releasing.begin(), releasing.end()) > 1.01);
        QCOMPARE(releasing.last(), 1.0);
        QCOMPARE(cast->property("shadowOpacity").toDouble(), restingShadow);
        time.uninstall();
    }

    void hoverLiftRisesWhileHovered()
    {
        QQuickItem *card = item("card");
        QQuickItem *body = item("hoverLiftBody");
        QQuickItem *shadow = SceneQuery::firstNamed(card, "hoverLiftShadow");
        QQuickItem *resting = SceneQuery::firstNamed(card, "hoverLiftRestingShadow");
        // At rest, before any hover: the resting shadow, drawn from the shared image.
        QVERIFY(resting->isVisible() && !shadow->isVisible());
        // The live shadow is hidden at this point but must already hold its resting values, from
        // which it starts when the hover brings it out.
        QCOMPARE(shadow->property("shadowOpacity").toDouble(), 0.18);
        QCOMPARE(shadow->property("shadowRadius").toDouble(), 8.0);
        QCOMPARE(shadow->property("shadowY").toDouble(), 4.0);
        QCOMPARE(body->scale(), 1.0);

        QTest::mouseMove(window(), card->mapToScene(QPointF(40, 40)).toPoint());
        QTRY_VERIFY(card->property("hovering").toBool());
        // Only the scale is waited for. The offset and shadow checks below run at once, so those
        // values must have arrived by the time the scale has.
        QTRY_VERIFY(qAbs(body->scale() - 1.04) < 1e-6);
        QVERIFY(shadow->isVisible() && !resting->isVisible());
        // The rise of 3 moves the body up, hence a y of -3.
        QVERIFY(qAbs(body->y() + 3) < 1e-6);
        QVERIFY(qAbs(shadow->property("shadowOpacity").toDouble() - 0.30) < 1e-6);
        // The products with the body's scale are what must come to 16 and 9. At a scale of 1.04
        // the properties themselves hold about 15.38 and 8.65.
        QVERIFY(qAbs(shadow->property("shadowRadius").toDouble() * body->scale() - 16) < 1e-6);
        QVERIFY(qAbs(shadow->property("shadowY").toDouble() * body->scale() - 9) < 1e-6);

        // A point clear of the card, which covers 180 to 260 across and 60 to 140 down, and of the
        // button too.
        QTest::mouseMove(window(), QPoint(5, 190));
        QTRY_VERIFY(!card->property("hovering").toBool());
        QTRY_COMPARE(body->scale(), 1.0);
        QCOMPARE(body->y(), 0.0);
        QCOMPARE(shadow->property("shadowOpacity").toDouble(), 0.18);
        QVERIFY(resting->isVisible() && !shadow->isVisible());
    }

    // A new symbol grows in over the old one, which shrinks away; hidden, it changes at once.
    void aSymbolChangePlaysTheReplaceEffect()
    {
        QQuickItem *status = item("status");
        QQuickItem *leaving = SceneQuery::firstNamed(status, "replacingSymbolLeaving");
        QQuickItem *arriving = SceneQuery::firstNamed(status, "replacingSymbolArriving");
        SteppedAnimationTime time;
        time.install();
        status->setProperty("name", QStringLiteral("exclamationmark.circle"));
        // Stops 100 ms in, while both symbols are still on show and the effect can be caught half
        // way.
        for (int t = 0; t < 100; t += 20)
            time.step(20);
        QVERIFY(status->property("replacing").toBool());
        QCOMPARE(leaving->property("name").toString(), QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(arriving->property("name").toString(), QStringLiteral("exclamationmark.circle"));
        QVERIFY(leaving->isVisible() && leaving->scale() < 1 && leaving->opacity() > 0);
        QVERIFY(arriving->scale() < 1 && arriving->opacity() < 1);
        // Brings the total to 400 ms, by which the effect must have ended.
        for (int t = 0; t < 300; t += 20)
            time.step(20);
        QVERIFY(!status->property("replacing").toBool());
        QVERIFY(!leaving->isVisible());
        QCOMPARE(arriving->scale(), 1.0);
        QCOMPARE(arriving->opacity(), 1.0);

        // Hidden before the name changes; the other way round, the change would start the effect
        // on a visible symbol.
        status->setVisible(false);
        status->setProperty("name", QStringLiteral("checkmark.circle.fill"));
        time.step(20);
        QVERIFY(!status->property("replacing").toBool());
        QCOMPARE(arriving->property("name").toString(), QStringLiteral("checkmark.circle.fill"));
        time.uninstall();
    }

    // The shared image of the resting shadow draws the pixels the live shadow draws.
    void restingShadowImageMatchesTheLiveShadow()
    {
        QQuickItem *card = item("card");
        QQuickItem *resting = SceneQuery::firstNamed(card, "hoverLiftRestingShadow");
        QQuickItem *live = SceneQuery::firstNamed(card, "hoverLiftShadow");
        QVERIFY(resting->isVisible());
        // The card with 30 pixels added on each side, to take in the shadow around it: 140 by 140
        // from scene point (150, 30), which still lies inside the window.
        const QRect around = card->mapRectToScene(QRectF(-30, -30, card->width() + 60, card->height() + 60)).toRect();
        const QImage fromImage = window()->grabWindow().copy(around);
        // Hiding the resting shadow brings out the live one without a hover, so the card neither
        // grows nor rises between the two grabs.
        resting->setVisible(false);
        QVERIFY(live->isVisible());
        const QImage fromShader = window()->grabWindow().copy(around);
        // The greatest difference in grey over the whole area, on a scale of 0 to 255. A single
        // pixel more than 3 apart fails the test.
        int largest = 0;
        for (int y = 0; y < around.height(); ++y) {
            for (int x = 0; x < around.width(); ++x)
                largest = std::max(largest, std::abs(qGray(fromImage.pixel(x, y)) - qGray(fromShader.pixel(x, y))));
        }
        QVERIFY2(largest <= 3, qPrintable(QString::number(largest)));
        // The shadow drew at all: under the card it darkens the white window.
        const QPoint below = card->mapToScene(QPointF(card->width() / 2, card->height() + 3)).toPoint() - around.topLeft();
        // Two grabs without a shadow would match as well, so this rules them out. The point lies 3
        // pixels below the card's middle, at (70, 113) within the grab, where plain white would
        // read 255.
        QVERIFY(qGray(fromShader.pixel(below)) < 245);
    }

    void dockIconsBounceWithoutAShadowOfTheirOwn()
    {
        QQmlComponent component(&scene->engine, QUrl("qrc:/OrvoOS/Views/Dock/DockView.qml"));
        // The pointer owns the Dock, since setParentItem only places it in the window's item tree.
        // It is destroyed when the test returns, before cleanup() drops the scene and the engine
        // it was created with.
        std::unique_ptr<QQuickItem> dock(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(dock, qPrintable(component.errorString()));
        dock->setParentItem(window()->contentItem());
        // Leaves room for the position set next: 20 on either side, 60 above and 20 below.
        window()->resize(int(dock->width()) + 40, int(dock->height()) + 80);
        dock->setPosition(QPointF(20, 60));
        SceneQuery::polish(dock.get());

        const QList<QQuickItem *> bodies = SceneQuery::visibleNamed(dock.get(), "pressBounceBody");
        // The test goes on to use the second body, so one alone would not do.
        QVERIFY(bodies.size() >= 2);
        for (QQuickItem *body : bodies)
            QCOMPARE(SceneQuery::visibleNamed(body, "pressBounceShadow").value(0)->property("shadowOpacity").toDouble(), 0.0);

        // Pressing an app shrinks it; the click opens the app. (Search, first in the Dock, opens
        // no window.)
        QQuickItem *first = bodies.value(1);
        // Body, effect, button style, Dock icon.
        const QString app = first->parentItem()->parentItem()->parentItem()->property("app").toString();
        // Also guards the climb through the parents above: with another nesting, the property
        // would be read from the wrong item.
        QCOMPARE(app, QStringLiteral("files"));
        const QPoint centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, {}, centre);
        // The release waits until the icon has visibly shrunk; sent straight after the press, it
        // could end the bounce before any of it showed.
        QTRY_VERIFY(first->scale() < 0.95);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(scene->services().system().windows().property("runningApps").toStringList().contains(app));
        QTRY_COMPARE(first->scale(), 1.0);
    }
};

ORVO_TEST_MAIN(MotionKitSceneTest)
#include "tst_motionkit_scene.moc"
