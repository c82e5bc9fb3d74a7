/*
 * Checks a six-bar loudness display from its arithmetic up to its live item: which band drives a
 * bar, how far the height formula swings, and when the item in a window ticks. Before each test
 * function or data row, init builds a new manual clock and a scene that runs on it. The live
 * checks compute their expected heights from that same clock, so they need no real time to pass
 * between frames.
 */
#include "App/SystemServices.h"
#include "Core/WorkScheduler/RenderBudget.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Equalizer/EqualizerMotion.h"
#include "Kit/NowPlaying/MusicBarsMotion.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// With kick at 0 and the other bands all equal to level, every bar receives the same level, so one
// number is enough to predict all six heights. The loudness is a function, so a later change of
// level shows at its next call.
const char *const kMusicBarsScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 100; height: 60; visible: true
    property alias bars: bars
    property alias playing: bars.playing
    property alias hidden: budget.minimized
    property real level: 1
    WindowBudget { id: budget; focused: true }
    Item {
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        MusicBars {
            id: bars; x: 10; y: 10; color: "red"
            loudness: () => ({ bass: level, energy: level, high: level, kick: 0 })
        }
    }
}
)";

} // namespace

class MusicBarsSceneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    // Owns the window and the items below, which are borrowed pointers, valid only from init to
    // cleanup.
    std::unique_ptr<QmlScene> scene;
    QQuickWindow *window = nullptr;
    QQuickItem *bars = nullptr;
    QObject *ticker = nullptr;

    QList<QQuickItem *> barItems() const { return SceneQuery::named(bars, QStringLiteral("musicBar")); }

    // Heights are compared by position with expectedAt, so the bars must be found in the order of
    // their numbers.
    QList<qreal> heights() const
    {
        QList<qreal> result;
        for (QQuickItem *bar : barItems())
            result << bar->height();
        return result;
    }

    // Takes the level as it counts after clamping: the scene may be given 3.0, but the heights to
    // expect are those for 1.
    QList<qreal> expectedAt(double level) const
    {
        const double t = EqualizerMotion::secondsSinceReferenceDate(clock->now());
        QList<qreal> result;
        for (int n = 0; n < MusicBarsMotion::kBars; ++n)
            result << MusicBarsMotion::heightFraction(n, t, level, true) * MusicBarsMotion::kFrameHeight;
        return result;
    }

private Q_SLOTS:
    // Highs for the outer bars, the whole signal for the next, the louder of bass and kick in the
    // middle; above 1 counts as 1, and what is not a number moves nothing.
    void eachBarFollowsItsBand_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("bass");
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("kick");
        QTest::addColumn<double>("level");
        // The four bands carry different values, so a bar that reads the wrong band gives a wrong
        // number.
        QTest::newRow("bar 0: highs") << 0 << 0.1 << 0.2 << 0.3 << 0.4 << 0.3;
        QTest::newRow("bar 5: highs") << 5 << 0.1 << 0.2 << 0.3 << 0.4 << 0.3;
        QTest::newRow("bar 1: energy") << 1 << 0.1 << 0.2 << 0.3 << 0.4 << 0.2;
        QTest::newRow("bar 4: energy") << 4 << 0.1 << 0.2 << 0.3 << 0.4 << 0.2;
        QTest::newRow("bar 2: kick louder") << 2 << 0.1 << 0.2 << 0.3 << 0.4 << 0.4;
        // Bass is raised to 0.7 to beat the kick's 0.4; in the row before, the kick wins with 0.4
        // over 0.1.
        QTest::newRow("bar 3: bass louder") << 3 << 0.7 << 0.2 << 0.3 << 0.4 << 0.7;
        QTest::newRow("above 1 counts as 1") << 0 << 0.0 << 0.0 << 1.5 << 0.0 << 1.0;
        QTest::newRow("not a number") << 1 << 0.0 << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative") << 1 << 0.0 << -2.0 << 0.0 << 0.0 << 0.0;
    }
    void eachBarFollowsItsBand()
    {
        QFETCH(int, bar);
        QFETCH(double, bass);
        QFETCH(double, energy);
        QFETCH(double, high);
        QFETCH(double, kick);
        QTEST(MusicBarsMotion::level(bar, bass, energy, high, kick), "level");
    }

    // At full level a bar moves between 0.631 and 1 of its height on its own sine.
    void heightsStayWithinTheFrame()
    {
        double lowest = 1, highest = 0;
        for (int n = 0; n < MusicBarsMotion::kBars; ++n) {
            // The small step gives about 1539 samples a bar, close enough together to catch the
            // sine within 0.001 of its turning points. The extremes are gathered over all the bars
            // together.
            for (double t = 0; t < 20; t += 0.013) {
                const double m = MusicBarsMotion::heightFraction(n, t, 1, true);
                lowest = std::min(lowest, m);
                highest = std::max(highest, m);
            }
            // When not playing, the full level passed here has no effect and the bar rests at
            // 0.18.
            QCOMPARE(MusicBarsMotion::heightFraction(n, 7, 1, false), 0.18);
        }
        QVERIFY(std::abs(lowest - 0.631) < 0.001);
        QVERIFY(highest <= 1.0 && highest > 0.999);
    }

    void init()
    {
        clock = std::make_unique<ManualClock>();
        scene = std::make_unique<QmlScene>(kMusicBarsScene, clock.get());
        scene->services().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        window = scene->window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        bars = window->property("bars").value<QQuickItem *>();
        ticker = bars->findChild<QObject *>(QStringLiteral("musicBarsTicker"));
        QVERIFY(ticker);
    }

    void cleanup()
    {
        // The scene holds a plain pointer to the clock, so it has to go first.
        scene.reset();
        window = nullptr;
        clock.reset();
    }

    // Paused, the six bars rest at 18 % of 14.5 points (2.61) at 71.3 % opacity, and nothing ticks.
    void pausedBarsRestAndNeverRedraw()
    {
        QCOMPARE(bars->implicitWidth(), 23.5);
        QCOMPARE(bars->implicitHeight(), 14.5);
        const QList<QQuickItem *> items = barItems();
        QCOMPARE(items.size(), 6);
        for (QQuickItem *bar : items) {
            QVERIFY(std::abs(bar->height() - 2.61) < 1e-9);
            QVERIFY(std::abs(bar->opacity() - 0.713) < 1e-9);
            QCOMPARE(bar->width(), 2.25);
        }
        // Six bars of 2.25 take 13.5 of the 23.5, which leaves 10 for the five gaps.
        QCOMPARE(items.last()->x() + items.last()->width() - items.first()->x(), 23.5);
        QVERIFY(!ticker->property("running").toBool());
    }

    // Playing, the bars follow the loudness on the clock at no more than 30 frames a second, never
    // above their frame; a minimised window's bars stand still.
    void playingBarsRedrawWithinTheBudget()
    {
        // Set before playing starts, so the very first heights already use it; 3.0 also shows that
        // the item clamps loud input.
        window->setProperty("level", 3.0);
        window->setProperty("playing", true);
        QVERIFY(ticker->property("running").toBool());
        const double interval = ticker->property("schedule").value<AnimationSchedule>().intervalValue();
        QVERIFY(std::abs(interval - 1000.0 / 30) < 1e-9);
        // Compared without waiting: the bars must take their playing heights as soon as they
        // start, before the clock moves.
        QCOMPARE(heights(), expectedAt(1));

        // Just over five intervals of 33.3 ms. The clock then stands still, so the expected
        // heights stay fixed while the bars catch up.
        clock->advance(170);
        QTRY_COMPARE(heights(), expectedAt(1));
        for (qreal h : heights())
            QVERIFY(h <= 14.5 && h > 2.61);

        // Playing stays true here, so the ticker's stop and restart come from the window budget
        // alone.
        window->setProperty("hidden", true);
        QVERIFY(!ticker->property("running").toBool());
        window->setProperty("hidden", false);
        QVERIFY(ticker->property("running").toBool());
        window->setProperty("playing", false);
        QVERIFY(!ticker->property("running").toBool());
        QCOMPARE(heights(), QList<qreal>(6, 0.18 * 14.5));
    }
};

ORVO_TEST_MAIN(MusicBarsSceneTest)
#include "tst_musicbars_scene.moc"
