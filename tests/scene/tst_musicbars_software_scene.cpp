#include "App/SystemServices.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QSGRendererInterface>

#include <atomic>
#include <functional>
#include <tuple>

namespace {

// The bars as the menu bar holds them: centred in a capsule, with no size of their own.
const char *const kCapsuleBarsScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 120; height: 40; visible: true
    property alias bars: bars
    Rectangle {
        width: 100; height: 21.5; color: "black"
        MusicBars {
            id: bars
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            loudness: () => ({ bass: 1, energy: 1, high: 1, kick: 1 })
        }
    }
}
)";

// Two motions paced at 30 a second in one window, the second started between the first's ticks.
const char *const kTwoMotionsScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 120; height: 40; visible: true
    property alias first: first
    property alias second: second
    property alias startSecond: startSecond
    Rectangle { id: first; width: 10; height: 10; color: "red" }
    Rectangle { id: second; y: 20; width: 10; height: 10; color: "blue" }
    FrameTicker { maximum: 30; onTick: first.x = (first.x + 1) % 100 }
    FrameTicker { id: secondTicker; maximum: 30; pausedByCaller: true; onTick: second.x = (second.x + 1) % 100 }
    Timer { id: startSecond; interval: 16; onTriggered: secondTicker.pausedByCaller = false }
}
)";

} // namespace

// A machine without a graphics card draws with the software renderer. There a change made while
// the frame is laid out asks for another frame, so moving bars must draw once per move, not twice.
class MusicBarsSoftwareSceneTest : public QObject
{
    Q_OBJECT

public:
    MusicBarsSoftwareSceneTest() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

private:
    struct Counted
    {
        int moves = 0;
        int drawn = 0;
    };

    // The frames the window draws while `item` makes `count` moves, from the first move on, so
    // each counted frame belongs to a counted move. `start` sets the motion going once counting
    // is ready.
    template <typename Signal>
    Counted framesForMoves(QQuickWindow *window, QQuickItem *item, Signal moved, int count,
                           const std::function<void()> &start = {})
    {
        std::atomic<int> moves = 0;
        std::atomic<int> drawn = 0;
        std::atomic<bool> counting = false;
        const auto onMove = connect(item, moved, this, [&] {
            counting = true;
            ++moves;
        });
        const auto onFrame = connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (counting)
                ++drawn;
        }, Qt::DirectConnection);
        if (start)
            start();
        std::ignore = QTest::qWaitFor([&] { return moves >= count; }, 60000);
        disconnect(onMove);
        disconnect(onFrame);
        return {moves, drawn};
    }

private Q_SLOTS:
    void playingBarsDrawOneFramePerMove()
    {
        QmlScene scene(kCapsuleBarsScene);
        scene.services().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QQuickItem *bars = scene.item("bars");
        QVERIFY(bars);

        const QList<QQuickItem *> barItems = SceneQuery::named(bars, QStringLiteral("musicBar"));
        QVERIFY(!barItems.isEmpty());
        const Counted counted = framesForMoves(window, barItems.constFirst(), &QQuickItem::heightChanged, 40,
                                               [bars] { bars->setProperty("playing", true); });
        QVERIFY(counted.moves >= 40);
        QVERIFY2(counted.drawn <= counted.moves,
                 qPrintable(QStringLiteral("%1 frames for %2 moves").arg(counted.drawn).arg(counted.moves)));
        QVERIFY(counted.drawn > 0);
    }

    // Motions paced alike tick together, so a window holding two draws no more often than one.
    void motionsPacedAlikeShareTheirFrames()
    {
        QmlScene scene(kTwoMotionsScene);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QQuickItem *first = scene.item("first");
        QQuickItem *second = scene.item("second");
        QObject *startSecond = window->property("startSecond").value<QObject *>();
        QVERIFY(first && second && startSecond);

        // The second motion starts half a tick after one of the first's.
        QVERIFY(QTest::qWaitFor([&] { return first->x() > 0; }, OrvoTest::kWaitMs));
        QMetaObject::invokeMethod(startSecond, "start");
        QVERIFY(QTest::qWaitFor([&] { return second->x() > 0; }, OrvoTest::kWaitMs));

        const Counted counted = framesForMoves(window, first, &QQuickItem::xChanged, 90);
        QVERIFY(counted.moves >= 90);
        QVERIFY2(counted.drawn <= counted.moves,
                 qPrintable(QStringLiteral("%1 frames for %2 moves").arg(counted.drawn).arg(counted.moves)));
    }
};

ORVO_TEST_MAIN(MusicBarsSoftwareSceneTest)
#include "tst_musicbars_software_scene.moc"
