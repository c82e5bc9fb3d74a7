/*
 * Checks that FrameReporter gives an item's rectangle in the coordinates of a chosen space item,
 * or of the scene when that space is null, and keeps it current. Each run loads the QML window
 * anew, fetches the reporter attached to an item, changes the tree around it and compares frame()
 * with a rectangle worked out by hand. The comparisons do not wait, so the frame has to be right
 * as soon as the setter returns.
 */
#include "Kit/Frames/FrameReporter.h"

#include "QmlScene.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <memory>

namespace {

// An item three levels below a space, a twin beside it that measures in the scene, and a space
// elsewhere in the window that is not above either.
const char *const kFrameReporterScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property alias space: space
    property alias outer: outer
    property alias middle: middle
    property alias target: target
    property alias twin: twin
    property alias elsewhere: elsewhere
    property alias shift: shift
    property alias away: away

    Item {
        id: space
        x: 10; y: 20; width: 300; height: 200
        Item {
            id: outer
            x: 5; y: 5; width: 200; height: 100
            transformOrigin: Item.TopLeft
            transform: Translate { id: shift }
            Item {
                id: middle
                anchors.right: parent.right
                width: 100; height: 50
                Item { id: target; x: 3; y: 4; width: 50; height: 20; FrameReporter.space: space }
                Item { id: twin; width: 10; height: 10; FrameReporter.space: null }
            }
        }
    }
    Item { id: elsewhere; x: 100; y: 100 }
    Item { id: away; x: 40; y: 30 }
}
)";

} // namespace

class FrameReporterSceneTest : public QObject
{
    Q_OBJECT

private:
    // Made in init() and dropped in cleanup(), which Qt Test runs around every data row too, so no
    // row sees the width or scale an earlier one set.
    std::unique_ptr<QmlScene> scene;

    QQuickItem *item(const char *name) const { return scene->item(name); }
    // Reads the alias as a plain QObject because shift names a Translate, which is not an item.
    QObject *object(const char *name) const { return scene->window->property(name).value<QObject *>(); }
    // Passing false means that asking never creates a reporter: the result is null unless the QML
    // attached one by setting FrameReporter.space, so the tests verify it before use.
    static FrameReporter *reporter(QQuickItem *item)
    {
        return qobject_cast<FrameReporter *>(qmlAttachedPropertiesObject<FrameReporter>(item, false));
    }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kFrameReporterScene);
        QVERIFY(scene->ready());
    }

    void cleanup() { scene.reset(); }

    // The target starts at (108, 9): outer at 5, middle anchored to outer's right edge at 100, and
    // its own 3.
    void followsTheItemAndEverythingAboveIt_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("the item resizes") << QByteArray("target") << QByteArray("width") << QVariant(60)
                                          << QRectF(108, 9, 60, 20);
        QTest::newRow("an ancestor moves") << QByteArray("outer") << QByteArray("x") << QVariant(25)
                                           << QRectF(128, 9, 50, 20);
        // middle is 100 wide, so its left edge goes to 240 - 100 = 140 and the target to 5 + 140 +
        // 3 = 148.
        QTest::newRow("an anchored ancestor follows a resize") << QByteArray("outer") << QByteArray("width")
                                                               << QVariant(240) << QRectF(148, 9, 50, 20);
        // Scaling keeps outer's top left corner at (5, 5) and doubles what lies inside: 5 + 2 *
        // (100 + 3) = 211 across, 5 + 2 * 4 = 13 down, and a size of 100 by 40.
        QTest::newRow("an ancestor scales") << QByteArray("outer") << QByteArray("scale") << QVariant(2)
                                            << QRectF(211, 13, 100, 40);
        QTest::newRow("an ancestor's transform moves") << QByteArray("shift") << QByteArray("y") << QVariant(7)
                                                       << QRectF(108, 16, 50, 20);
        QTest::newRow("the space above moves, the frame stays") << QByteArray("space") << QByteArray("x")
                                                                << QVariant(50) << QRectF(108, 9, 50, 20);
    }

    void followsTheItemAndEverythingAboveIt()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QRectF, frame);
        FrameReporter *target = reporter(item("target"));
        QVERIFY(target);
        QCOMPARE(target->frame(), QRectF(108, 9, 50, 20));
        object(name.constData())->setProperty(property.constData(), value);
        QCOMPARE(target->frame(), frame);
    }

    // Without a space the frame is the scene's; a space that is not above the item counts too.
    void measuresInTheSceneOrAnySpace()
    {
        FrameReporter *twin = reporter(item("twin"));
        QVERIFY(twin);
        // From the scene's corner: 10 + 5 + 100 = 115 across and 20 + 5 = 25 down.
        QCOMPARE(twin->frame(), QRectF(115, 25, 10, 10));
        item("space")->setX(50);
        QCOMPARE(twin->frame(), QRectF(155, 25, 10, 10));

        twin->setSpace(item("elsewhere"));
        // The scene position (155, 25) less elsewhere's (100, 100); a frame may well be negative.
        QCOMPARE(twin->frame(), QRectF(55, -75, 10, 10));
        item("elsewhere")->setY(50);
        QCOMPARE(twin->frame(), QRectF(55, -25, 10, 10));

        // Once moved elsewhere in the tree, only its new ancestors move it.
        QSignalSpy changes(twin, &FrameReporter::frameChanged);
        item("twin")->setParentItem(item("away"));
        // twin sits at (0, 0) in its new parent, so this is away's (40, 30) less elsewhere's (100,
        // 50).
        QCOMPARE(twin->frame(), QRectF(-60, -20, 10, 10));
        item("outer")->setX(80);
        item("away")->setX(60);
        QCOMPARE(twin->frame(), QRectF(-40, -20, 10, 10));
        // One change for the new parent and one for away's move. A third would mean that outer, no
        // longer an ancestor, still triggers updates.
        QCOMPARE(changes.count(), 2);
    }
};

ORVO_TEST_MAIN(FrameReporterSceneTest)
#include "tst_framereporter_scene.moc"
