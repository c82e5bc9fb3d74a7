/*
 * Drives the Dock with synthetic mouse input and checks what each gesture leaves behind in the
 * preferences, the windows, the disk and the Trash count. Four tests load the QML text below
 * through QmlScene; the last loads the whole DesktopView, since it follows the Dock's glass while
 * a window is minimised. Drags are built from press and moveTo, and the tests send the release
 * themselves, so the state in mid-drag can be examined first. Timed steps are reached by advancing
 * a ManualClock by hand, while file work is awaited through the event loop.
 */
#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "TestMain.h"
#include "TestServices.h"
#include "Waits.h"

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>

namespace {

// The Dock at the bottom of a 1280 x 800 screen, as the desktop places it, and a file that can be
// dragged. Its six icons are centred at x 466.5 ... 746.5 and y 758, the Trash at 813.5.
const char *kDockScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 1280
    height: 800
    visible: true

    Item {
        id: back
        anchors.fill: parent
    }
    DockView {
        objectName: "dock"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DesktopSpace.dockBottomMargin
        backdrop: back
    }
    // A file the way the Files window carries one: a FileDrag started past the drag threshold.
    Item {
        objectName: "file"
        property url fileUrl
        x: 100
        y: 100
        width: 24
        height: 24
        FileDrag {
            id: carry
            url: parent.fileUrl
        }
        MouseArea {
            property point start
            anchors.fill: parent
            onPressed: mouse => start = Qt.point(mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const point = mapToItem(null, mouse.x, mouse.y)
                if (carry.dragging)
                    carry.move(point)
                else if (Math.hypot(mouse.x - start.x, mouse.y - start.y) >= Qt.styleHints.startDragDistance)
                    carry.start(point)
            }
            onReleased: if (carry.dragging) carry.finish()
        }
    }
    Component.onCompleted: SystemState.windows.desktopSizeChanged(Qt.size(width, height - DesktopSpace.menuBarHeight))
}
)";

using Apps = QList<AppID>;

// The first item of that name in the visual tree: delegates and loaded items are no QObject
// children of the window.
QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    // Searches depth first, a parent before its children. Hidden items are found too, which the
    // checks on an invisible dockGhost and a removed dockIcon-music depend on: they call
    // isVisible() on the result and need an item, not null.
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Leaves the button down; a test that calls this, directly or through dragFileOver, has to send
// the release itself.
void press(QWindow *window, QPointF at)
{
    QTest::mousePress(window, Qt::LeftButton, {}, at.toPoint());
}

// Moves the held pointer to the point in steps of a few points, as a hand does.
void moveTo(QWindow *window, QPointF from, QPointF to)
{
    const int steps = 10;
    // Starts at 1 because the press already happened at the start point, and ends at 10 so that
    // the last move lands exactly on the target. From x 746 to 632 a step is 11.4 wide: 734.6 is
    // sent as 735, then 723.2 as 723. Each point is computed from the start, so rounding does not
    // add up.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, (from + (to - from) * i / steps).toPoint());
}

// Drags the file, pressed at its centre, until the pointer is over the point, where it is held.
QPoint dragFileOver(QWindow *window, QQuickItem *file, QPointF to)
{
    // The file item is 24 x 24 at (100, 100), which makes this (112, 112). position() is relative
    // to the parent and serves as a window coordinate because the item lies directly in the
    // window.
    const QPointF pointer = file->position() + QPointF(12, 12);
    press(window, pointer);
    // The QML handler starts the FileDrag on one move and calls carry.move on later ones, so a
    // single jump would start the drag without ever moving it.
    moveTo(window, pointer, to);
    return to.toPoint();
}

} // namespace

// In each test the clock is declared before the scene or services that are given its address, so
// it is destroyed after them. New tests need the same order.
class DockSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragAnIconToAnotherSlot()
    {
        using enum AppID;
        ManualClock clock;
        QmlScene scene(kDockScene, &clock);
        QVERIFY(scene.ready());
        SystemState &system = scene.services().system();
        QQuickItem *dock = itemNamed(scene.window->contentItem(), QStringLiteral("dock"));
        QObject *controller = dock->property("controller").value<QObject *>();

        QWindow *window = scene.window.get();
        // x 746 is the last icon, appStore, and x 632 falls on the slot that music holds at 634.5,
        // which is index 3 counted from zero.
        press(window, {746, 758});
        moveTo(window, {746, 758}, {632, 752});
        // The store's slot has moved to the third place, Music and Explorer slid aside.
        QCOMPARE(controller->property("dragApp").toString(), "appStore");
        // The new order is already visible in the controller while the button is still held.
        QCOMPARE(controller->property("apps").toStringList(),
                 (QStringList{"spotlight", "files", "settings", "appStore", "music", "explorer"}));
        QVERIFY(itemNamed(scene.window->contentItem(), QStringLiteral("dockGhost"))->isVisible());
        // The dragged icon's own item stays in the tree and is hidden by opacity alone.
        // isVisible() does not follow opacity, so the opacity itself is compared.
        QCOMPARE(itemNamed(scene.window->contentItem(), QStringLiteral("dockIcon-appStore"))->opacity(), 0.0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(632, 752));

        QCOMPARE(system.preferences().dock()->dockOrder().size(), 6);
        // The saved order is compared once these 180 ms have passed; straight after the release
        // only its length is checked, to show that no icon was lost.
        clock.advance(180);
        QCOMPARE(system.preferences().dock()->dockOrder(), (Apps{spotlight, files, settings, appStore, music, explorer}));
        QVERIFY2(!system.windows().isOpen(appStore), "releasing a drag opens nothing");
        QVERIFY(!itemNamed(scene.window->contentItem(), QStringLiteral("dockGhost"))->isVisible());
    }

    void dragAnIconOutToRemoveIt()
    {
        using enum AppID;
        ManualClock clock;
        QmlScene scene(kDockScene, &clock);
        QVERIFY(scene.ready());
        SystemState &system = scene.services().system();

        QWindow *window = scene.window.get();
        press(window, {634, 758});
        // The pointer ends 158 points above the centre line of the icons, clear of the row.
        moveTo(window, {634, 758}, {640, 600});
        // 699 ms and then 1 ms more pin the delay of the remove label to exactly 700 ms of holding
        // the icon outside.
        clock.advance(699);
        QVERIFY(!itemNamed(scene.window->contentItem(), QStringLiteral("dockRemoveLabel"))->isVisible());
        clock.advance(1);
        QTRY_VERIFY(itemNamed(scene.window->contentItem(), QStringLiteral("dockRemoveLabel"))->isVisible());
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(640, 600));

        // Unlike a reorder, a removal is in the saved order as soon as the button is released,
        // with no further advance of the clock.
        QCOMPARE(system.preferences().dock()->dockOrder(), (Apps{spotlight, files, settings, explorer, appStore}));
        QVERIFY(!itemNamed(scene.window->contentItem(), QStringLiteral("dockIcon-music"))->isVisible());
    }

    void aRefusedDropChangesNothing()
    {
        ManualClock clock;
        QmlScene scene(kDockScene, &clock);
        QVERIFY(scene.ready());
        FilesModel &files = scene.services().files();
        files.operations().refreshTrash();
        // Establishes a count of zero first, so that the same count after the drop proves nothing
        // was added.
        QTRY_COMPARE(files.operations().trashCount(), 0);
        itemNamed(scene.window->contentItem(), QStringLiteral("file"))->setProperty("fileUrl", AppPaths::documents());

        QQuickItem *trash = itemNamed(scene.window->contentItem(), QStringLiteral("dockTrash"));
        QWindow *window = scene.window.get();
        const QPoint held = dragFileOver(window, itemNamed(scene.window->contentItem(), QStringLiteral("file")), {813, 758});
        // The Trash lights up even for a folder it will refuse; the refusal takes effect at the
        // drop.
        QVERIFY(trash->property("targeted").toBool());
        QTest::mouseRelease(window, Qt::LeftButton, {}, held);
        // Something that must not happen cannot be awaited with QTRY_VERIFY, which would pass at
        // once, so the checks come after a fixed wait.
        OrvoTest::expectNothingFor(50);
        QVERIFY(QFile::exists(AppPaths::documents().toLocalFile()));
        QCOMPARE(files.operations().trashCount(), 0);
        QVERIFY(!trash->findChild<QObject *>("trashHop")->property("hopping").toBool());
    }

    void dropAFileOnTheTrash()
    {
        ManualClock clock;
        QmlScene scene(kDockScene, &clock);
        QVERIFY(scene.ready());
        FilesModel &files = scene.services().files();
        files.operations().refreshTrash();
        QTRY_COMPARE(files.operations().trashCount(), 0);

        const QString path = AppPaths::sandboxRoot().toLocalFile() + QStringLiteral("/Notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QQuickItem *source = itemNamed(scene.window->contentItem(), QStringLiteral("file"));
        // FileDrag takes its url from this property, so it has to be set before the drag begins.
        source->setProperty("fileUrl", QUrl::fromLocalFile(path));

        QQuickItem *trash = itemNamed(scene.window->contentItem(), QStringLiteral("dockTrash"));
        QWindow *window = scene.window.get();
        const QPoint held = dragFileOver(window, source, {813, 758});
        // Targeted: the lid opens and the label shows.
        QTRY_VERIFY(trash->property("targeted").toBool());
        QTest::mouseRelease(window, Qt::LeftButton, {}, held);
        QVERIFY(!trash->property("targeted").toBool());

        // The move to the Trash may finish after the release returns, hence the waiting checks
        // here and on the count.
        QTRY_VERIFY(!QFile::exists(path));
        QTRY_COMPARE(files.operations().trashCount(), 1);
        QVERIFY(trash->findChild<QObject *>("trashHop")->property("hopping").toBool());
    }

    // While a window folds into the Dock its glass lies beneath the windows from 0.14 s to 0.38 s.
    void minimisingMovesTheGlassBelowTheWindows()
    {
        ManualClock clock;
        TestServices services(&clock);
        QQuickWindow window;
        window.resize(1280, 800);
        QQmlComponent component(&services.engine(), QUrl("qrc:/OrvoOS/Views/Desktop/DesktopView.qml"));
        // setParentItem sets only the visual parent, so this pointer remains the owner. Being
        // declared last of the four, the desktop is destroyed before the component, the window and
        // the engine.
        std::unique_ptr<QQuickItem> desktop(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(desktop, qPrintable(component.errorString()));
        desktop->setParentItem(window.contentItem());
        desktop->setSize(QSizeF(1280, 800));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, OrvoTest::kWaitMs));

        SystemState &system = services.root().system();
        system.windows().open(AppID::settings);
        // Lets the opening of the window run its course, so that the times below count from the
        // minimise alone.
        clock.advance(1000);
        // Looks the item up afresh at each call, because it exists only for part of the test and a
        // kept pointer could dangle.
        const auto backdrop = [&] { return itemNamed(desktop.get(), QStringLiteral("dockBackdrop")); };
        QVERIFY(!backdrop());

        system.windows().minimize(WindowKey::app(AppID::settings));
        QTRY_VERIFY(backdrop());
        QCOMPARE(backdrop()->opacity(), 0.0);
        clock.advance(140);
        QCOMPARE(backdrop()->opacity(), 1.0);
        // 140 + 240 = 380 ms after the minimise: the glass is transparent again, but its item
        // still exists.
        clock.advance(240);
        QCOMPARE(backdrop()->opacity(), 0.0);
        // 380 + 220 = 600 ms: by now the item itself has to go, not just its opacity.
        clock.advance(220);
        QTRY_VERIFY(!backdrop());
    }
};

ORVO_TEST_MAIN(DockSceneTest)
#include "tst_dock_scene.moc"
