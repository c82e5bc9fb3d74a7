/*
 * Shows pages in a native viewport inside a live window and checks what the viewport does to their
 * geometry, parent and mouse input. A fresh scene is built before each test and dropped
 * afterwards, so sizes, click counts and shown content never carry over. The pages are held as
 * window properties without a place in the scene until a test passes one to show. Many checks
 * follow a call with no event loop turn between, which proves that the effect is immediate.
 */
#include "Kit/NativeViewport/NativeViewport.h"

#include "QmlScene.h"
#include "TestMain.h"

#include <QSignalSpy>

#include <memory>

namespace {

// A viewport over a click catcher, and pages that are not shown anywhere yet.
const char *const kNativeViewportScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property int behindClicks: 0
    property int pageClicks: 0
    property bool input: true
    property Item clickPage: MouseArea { onClicked: pageClicks += 1 }
    // Its own animation never applies to the size the viewport gives it.
    property Item slowPage: Rectangle {
        color: "red"
        Behavior on width { NumberAnimation { duration: 5000 } }
    }
    property Item rowPage: Row {
        Rectangle { width: 30; height: 10 }
        Rectangle { width: 30; height: 10 }
    }

    MouseArea { anchors.fill: parent; onClicked: behindClicks += 1 }
    NativeViewport { objectName: "viewport"; x: 50; y: 50; width: 200; height: 100; acceptsContentInput: input }
    NativeViewport { objectName: "otherViewport"; x: 50; y: 200; width: 100; height: 50 }
}
)";

} // namespace

class NativeViewportSceneTest : public QObject
{
    Q_OBJECT

private:
    // Owns the window. The two pointers below are borrowed from it and are set again for each
    // test.
    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;
    NativeViewport *viewport = nullptr;

    QQuickItem *page(const char *name) const { return window->property(name).value<QQuickItem *>(); }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kNativeViewportScene);
        window = scene->window.get();
        QVERIFY(window);
        viewport = window->findChild<NativeViewport *>("viewport");
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
    }

    void cleanup()
    {
        scene.reset();
        window = nullptr;
    }

    void contentAlwaysHasTheViewportsBoundsAtOnce()
    {
        QQuickItem *slow = page("slowPage");
        // An offset beforehand proves that showing moves the content to the viewport's origin as
        // well as sizing it.
        slow->setPosition({30, 40});
        viewport->show(slow);
        QCOMPARE(viewport->content(), slow);
        // Had the page's five-second width animation applied, the width could not be 200 already.
        QCOMPARE(QRectF(slow->position(), slow->size()), QRectF(0, 0, 200, 100));
        QVERIFY(viewport->clip());

        viewport->setSize({260, 140});
        QCOMPARE(slow->size(), QSizeF(260, 140));
        // Whoever else resizes the content, it snaps back.
        slow->setWidth(90);
        QCOMPARE(slow->width(), 260.0);
    }

    void showingTheSameItemRefitsAndAnotherReplacesIt()
    {
        QSignalSpy contentChanges(viewport, &NativeViewport::contentChanged);
        QQuickItem *first = page("slowPage");
        viewport->show(first);
        viewport->show(first);
        // Showing the item that is already shown emits no second change.
        QCOMPARE(contentChanges.count(), 1);
        QCOMPARE(viewport->childItems(), QList<QQuickItem *>{first});

        QQuickItem *second = page("clickPage");
        viewport->show(second);
        QCOMPARE(viewport->childItems(), QList<QQuickItem *>{second});
        // The replaced page is taken out of the scene but not destroyed, as it can still be asked
        // for its parent.
        QCOMPARE(first->parentItem(), nullptr);
        QCOMPARE(second->size(), QSizeF(200, 100));

        // One item is in one viewport at most.
        auto *other = window->findChild<NativeViewport *>("otherViewport");
        other->show(second);
        // Showing the page elsewhere empties the first viewport without a call to it, and the page
        // takes the new bounds of 100 × 50.
        QCOMPARE(viewport->content(), nullptr);
        QCOMPARE(other->content(), second);
        QCOMPARE(second->size(), QSizeF(100, 50));
    }

    void clicksPassThroughWhileContentInputIsOff()
    {
        viewport->show(page("clickPage"));
        // The viewport's centre: 50 + 200 / 2 across and 50 + 100 / 2 down. The click catcher
        // fills the window beneath it, so one point can reach either.
        const QPoint inside(150, 100);
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        QCOMPARE(window->property("pageClicks").toInt(), 1);
        QCOMPARE(window->property("behindClicks").toInt(), 0);

        window->setProperty("input", false);
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        // The counts accumulate over the test, so an unchanged 1 here means the page missed the
        // second click and the catcher got it.
        QCOMPARE(window->property("pageClicks").toInt(), 1);
        QCOMPARE(window->property("behindClicks").toInt(), 1);

        window->setProperty("input", true);
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        QCOMPARE(window->property("pageClicks").toInt(), 2);
    }

    void restoringLaysTheContentOutAtOnce()
    {
        // Restoring an empty viewport is allowed and leaves it empty.
        viewport->restoreContentLayout();
        QCOMPARE(viewport->content(), nullptr);

        QQuickItem *row = page("rowPage");
        viewport->show(row);
        QQuickItem *first = row->childItems().at(0);
        QQuickItem *second = row->childItems().at(1);
        first->setWidth(50);
        // A row places its children on the next frame; restoring does it now.
        QCOMPARE(second->x(), 30.0);
        viewport->restoreContentLayout();
        // The row has no spacing, so the second child starts where the widened first one ends, at
        // 50 instead of 30.
        QCOMPARE(second->x(), 50.0);
        // Laying out must not shrink the row to its children's 80 × 10; it keeps the viewport's
        // size.
        QCOMPARE(row->size(), QSizeF(200, 100));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here.
ORVO_TEST_MAIN(NativeViewportSceneTest)
#include "tst_nativeviewport_scene.moc"
