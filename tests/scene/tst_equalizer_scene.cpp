/*
 * Checks the equalizer bars twice over: the height and time arithmetic as plain function calls,
 * then the QML item drawn in a small window. QtTest runs init and cleanup around each test
 * function and data row, so even the arithmetic tests get a fresh clock and scene. The drawing
 * tests work out the expected heights from that same clock, then compare them with the heights of
 * the items.
 */
#include "App/SystemServices.h"
#include "Kit/Equalizer/EqualizerMotion.h"
#include "Core/WorkScheduler/RenderBudget.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>

#include <cmath>
#include <memory>

namespace {

// The aliases lift the inner switches to the root, where setProperty can reach them: playing
// starts and stops the bars, hidden minimises the budget they draw under.
const char *const kEqualizerScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 100; height: 60; visible: true
    property alias bars: bars
    property alias playing: bars.isAnimating
    property alias hidden: budget.minimized
    WindowBudget { id: budget; focused: true }
    Item {
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        EqualizerBars { id: bars; x: 10; y: 10; color: "red" }
    }
}
)";

} // namespace

class EqualizerSceneTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the scene, which holds a raw pointer to it, so that it is also destroyed
    // after it.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;
    QQuickItem *bars = nullptr;
    QObject *ticker = nullptr;

    QList<QQuickItem *> barItems() const { return SceneQuery::named(bars, QStringLiteral("equalizerBar")); }

    // Compared index by index with expectedAt, so the lookup must return the bars from left to
    // right.
    QList<qreal> heights() const
    {
        QList<qreal> result;
        for (QQuickItem *bar : barItems())
            result << bar->height();
        return result;
    }

    static QList<qreal> expectedAt(double t)
    {
        QList<qreal> result;
        for (int i = 0; i < 4; ++i)
            result << EqualizerMotion::barHeight(i, t, true);
        return result;
    }

private Q_SLOTS:
    void barHeightFollowsEachBarsSine_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("animating");
        QTest::addColumn<double>("height");
        QTest::newRow("first bar at the reference date") << 0 << 0.0 << true << 4.2;
        // The rows fit a phase of 3.2t for bar 0, here π/2 and so the full 12, and 4.5t + 1 for
        // bar 1, which the next row puts at π, back at the low 4.2.
        QTest::newRow("first bar at its peak") << 0 << M_PI / 6.4 << true << 12.0;
        QTest::newRow("second bar at its trough") << 1 << (M_PI - 1) / 4.5 << true << 4.2;
        QTest::newRow("at rest") << 2 << 1234.5 << false << 3.6;
    }

    void barHeightFollowsEachBarsSine()
    {
        QFETCH(int, index);
        QFETCH(double, t);
        QFETCH(bool, animating);
        QFETCH(double, height);
        QVERIFY(std::abs(EqualizerMotion::barHeight(index, t, animating) - height) < 1e-9);
    }

    void timeCountsExactlyFromTheReferenceDate()
    {
        const QDateTime date(QDate(2026, 6, 15), QTime(9, 41, 0, 123), Qt::UTC);
        // 9296 days after the start of 2001 in UTC, plus 34860.123 s for 09:41:00.123. The next
        // line gives the same instant at a two-hour offset, which must not change the count.
        QCOMPARE(EqualizerMotion::secondsSinceReferenceDate(date), 803209260.123);
        QCOMPARE(EqualizerMotion::secondsSinceReferenceDate(date.toOffsetFromUtc(7200)), 803209260.123);
    }

    void init()
    {
        clock = std::make_unique<ManualClock>();
        scene = std::make_unique<QmlScene>(kEqualizerScene, clock.get());
        scene->services().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        window = scene->window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        bars = window->property("bars").value<QQuickItem *>();
        ticker = bars->findChild<QObject *>(QStringLiteral("equalizerTicker"));
        QVERIFY(ticker);
    }

    void cleanup()
    {
        // The scene goes first, as it still uses the clock.
        scene.reset();
        window = nullptr;
        clock.reset();
    }

    void pausedBarsRestEvenAndNeverRedraw()
    {
        QCOMPARE(bars->implicitWidth(), 16.0);
        QCOMPARE(bars->implicitHeight(), 12.0);
        QCOMPARE(heights(), QList<qreal>(4, 3.6));
        QList<qreal> xs;
        for (QQuickItem *bar : barItems()) {
            xs << bar->x();
            QCOMPARE(bar->width(), 2.5);
            QCOMPARE(bar->y() + bar->height(), 12.0);
        }
        // Bars 2.5 wide with gaps of 2 start every 4.5; the last ends at 13.5 + 2.5 = 16, the
        // implicit width.
        QCOMPARE(xs, (QList<qreal>{0, 4.5, 9, 13.5}));
        QVERIFY(!ticker->property("running").toBool());
    }

    void playingBarsRedrawFromTheClockWithinTheBudget()
    {
        window->setProperty("playing", true);
        QCOMPARE(heights(), expectedAt(EqualizerMotion::secondsSinceReferenceDate(clock->now())));
        QVERIFY(ticker->property("running").toBool());
        const double interval = ticker->property("schedule").value<AnimationSchedule>().intervalValue();
        QVERIFY(std::abs(interval - 1000.0 / 30) < 1e-9);

        clock->advance(130);
        QTRY_COMPARE(heights(), expectedAt(EqualizerMotion::secondsSinceReferenceDate(clock->now())));
        for (qreal h : heights())
            QVERIFY(h >= 4.2 - 1e-9 && h <= 12 + 1e-9);

        // A minimised window's bars stand still.
        window->setProperty("hidden", true);
        // Playing is still true here, so only the minimised budget can have stopped the ticker.
        QVERIFY(!ticker->property("running").toBool());
        window->setProperty("playing", false);
        // The bars drop to rest without another tick.
        QCOMPARE(heights(), QList<qreal>(4, 3.6));
    }
};

ORVO_TEST_MAIN(EqualizerSceneTest)
#include "tst_equalizer_scene.moc"
