/*
 * Checks the geometry, opacity and text functions behind the widgets, then two objects that keep
 * state. The functions are called directly with numbers worked out by hand, mostly from tables of
 * rows. The overlay frame test lets two panels report to the same Overlays object and follows
 * whose frame is in force after each step. The clock test moves a ManualClock by hand, so that
 * every reading falls at a known moment without real waiting.
 */
#include "Model/SystemState/SystemState.h"
#include "Views/Widgets/ClockFace.h"
#include "Views/Widgets/OverlayPanelFrame.h"
#include "Views/Widgets/WidgetClock.h"
#include "Views/Widgets/WidgetTexts.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QSignalSpy>

#include <cmath>

// The widgets' pure parts: the clock's ring and text, the temperature text, the overlay frame
// hand-over and the clock's once-a-second reading.
class WidgetFacesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringPointsRunClockwiseFromTheTopMiddle()
    {
        // The square runs from 7 to 119 both ways, so its middle is at 63. With 60 points, each
        // quarter of the way round is 15 points.
        const QRectF outer(7, 7, 112, 112);
        const QList<QPointF> points = ClockFace::perimeterPoints(outer, 9, 60);
        QCOMPARE(points.size(), 60);
        QCOMPARE(points[0], QPointF(63, 7));
        // A quarter of the way round is the middle of the right edge, half the bottom's.
        QVERIFY(std::abs(points[15].x() - 119) < 1e-9 && std::abs(points[15].y() - 63) < 1e-9);
        QVERIFY(std::abs(points[30].x() - 63) < 1e-9 && std::abs(points[30].y() - 119) < 1e-9);
        QVERIFY(std::abs(points[45].x() - 7) < 1e-9 && std::abs(points[45].y() - 63) < 1e-9);
        // Evenly spaced along an outline of 4 × 94 + 2π × 9 points: about 7.2 apart.
        const double step = (4 * 94 + 2 * M_PI * 9) / 60;
        // The first step lies wholly on the straight top edge: that edge runs 47 points from the
        // middle to where the corner begins, and a step is about 7.2. The distance in x alone is
        // therefore the full step.
        QVERIFY(std::abs(points[1].x() - points[0].x() - step) < 1e-9);
        // No points asked for gives an empty list, so the spacing is never divided by zero.
        QVERIFY(ClockFace::perimeterPoints(outer, 9, 0).isEmpty());
        // A radius beyond half the side is cut to it: a circle.
        for (const QPointF &p : ClockFace::perimeterPoints(QRectF(0, 0, 10, 10), 50, 12))
            QVERIFY(std::abs(std::hypot(p.x() - 5, p.y() - 5) - 5) < 1e-9);
    }

    void ticksReachTheInnerSquare_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<double>("length");
        // At the middle of a side a tick spans the 6.5 points between the two outlines.
        QTest::newRow("top middle") << 0 << 6.5;
        QTest::newRow("right middle") << 15 << 6.5;
        QTest::newRow("bottom middle") << 30 << 6.5;
        QTest::newRow("left middle") << 45 << 6.5;
    }
    // Ticks are made for the whole face and one is picked by its index, where 0 is the top middle
    // and the count runs clockwise. The length is checked to a thousandth of a point.
    void ticksReachTheInnerSquare()
    {
        QFETCH(int, tick);
        QFETCH(double, length);
        const QList<ClockFace::Tick> ticks = ClockFace::ticks(QSizeF(126, 126), 0);
        QCOMPARE(ticks.size(), 60);
        QVERIFY2(std::abs(ticks[tick].line.length() - length) < 1e-3, qPrintable(QString::number(ticks[tick].line.length())));
        // Every tick points at the centre, so those towards a corner are longer.
        QVERIFY(ticks[7].line.length() > length);
    }

    // The twelve ticks after the current second are dimmed, rising evenly back to full. The nth
    // after it has 0.18 + 0.82 × n / 12, so the first is at about 0.25 and the twelfth is already
    // at 1.
    void dimmedTicksFollowTheSecond_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("tick");
        QTest::addColumn<double>("opacity");
        QTest::newRow("current second, full") << 0 << 0 << 1.0;
        QTest::newRow("the next, faintest") << 0 << 1 << 0.18 + 0.82 / 12;
        QTest::newRow("twelfth after, full again") << 0 << 12 << 1.0;
        QTest::newRow("thirteenth after") << 0 << 13 << 1.0;
        QTest::newRow("before the current one") << 0 << 59 << 1.0;
        // The distance wraps round the ring: from second 59 to tick 0 is one step, since (0 - 59 +
        // 60) mod 60 = 1. Tick 10 is eleven steps on and tick 11 is twelve.
        QTest::newRow("second 59: tick 0 is the first after") << 59 << 0 << 0.18 + 0.82 / 12;
        QTest::newRow("second 59: tick 11 the last dimmed") << 59 << 11 << 0.18 + 0.82 * 12 / 12;
        QTest::newRow("second 59: tick 10") << 59 << 10 << 0.18 + 0.82 * 11 / 12;
        QTest::newRow("second 59: itself") << 59 << 59 << 1.0;
    }
    void dimmedTicksFollowTheSecond()
    {
        QFETCH(int, second);
        QFETCH(int, tick);
        QFETCH(double, opacity);
        // Checked twice: from the function itself and through the list of ticks, which must pass
        // on the same index and second.
        QCOMPARE(ClockFace::tickOpacity(tick, second), opacity);
        QCOMPARE(ClockFace::ticks(QSizeF(126, 126), second)[tick].opacity, opacity);
    }

    // The hour has no leading zero and the minute has two digits. On the 12-hour clock both
    // midnight and noon read 12, and no morning or evening mark is added.
    void timeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("use24Hour");
        QTest::addColumn<QString>("text");
        QTest::newRow("past midnight, 24-hour") << QTime(0, 7) << true << "0:07";
        QTest::newRow("past midnight, 12-hour") << QTime(0, 7) << false << "12:07";
        QTest::newRow("noon, 24-hour") << QTime(12, 30) << true << "12:30";
        QTest::newRow("noon, 12-hour") << QTime(12, 30) << false << "12:30";
        QTest::newRow("evening, 24-hour") << QTime(21, 5) << true << "21:05";
        QTest::newRow("evening, 12-hour") << QTime(21, 5) << false << "9:05";
    }
    void timeText()
    {
        QFETCH(QTime, time);
        QFETCH(bool, use24Hour);
        QTEST(ClockFace::timeText(time, use24Hour), "text");
    }

    void degrees_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("text");
        // A value that rounds to zero from below must lose its sign: -0.4 reads "0°", never "-0°".
        QTest::newRow("a little below zero") << -0.4 << false << "0°";
        // Halves go away from zero on both sides, so -0.5 gives -1 just as 21.5 gives 22.
        QTest::newRow("half below zero rounds away") << -0.5 << false << "-1°";
        QTest::newRow("half above rounds away") << 21.5 << false << "22°";
        // 20 × 9 / 5 + 32 = 68.
        QTest::newRow("in Fahrenheit") << 20.0 << true << "68°";
        QTest::newRow("freezing in Fahrenheit") << 0.0 << true << "32°";
    }
    void degrees()
    {
        QFETCH(double, celsius);
        QFETCH(bool, fahrenheit);
        QTEST(WidgetTexts::degrees(celsius, fahrenheit), "text");
    }

    // When the widgets panel closes as Control Center opens, the frame Control Center has just
    // reported stays.
    void aPanelWithdrawsOnlyItsOwnFrame()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        Overlays &overlays = system.overlays();
        // Both frames are given a pointer to the system and are declared after it, so they are
        // destroyed before it.
        OverlayPanelFrame widgets, controlCenter;
        widgets.setSystem(&system);
        controlCenter.setSystem(&system);
        // A frame set on a panel that isn't enabled is only remembered; the overlays still report
        // none until the panel is enabled.
        widgets.setFrame(QRectF(1000, 34, 280, 400));
        QCOMPARE(overlays.overlayPanelFrame(), std::nullopt);
        widgets.setEnabled(true);
        QCOMPARE(overlays.overlayPanelFrame(), QRectF(1000, 34, 280, 400));
        // While the panel is enabled, a change of its frame is passed on at once.
        widgets.setFrame(QRectF(1000, 34, 280, 420));
        QCOMPARE(overlays.overlayPanelFrame(), QRectF(1000, 34, 280, 420));

        controlCenter.setFrame(QRectF(900, 34, 340, 500));
        // The second panel takes over while the first is still enabled. When the first is disabled
        // next, it must notice that the frame in force is no longer its own and leave it alone.
        controlCenter.setEnabled(true);
        widgets.setEnabled(false);
        QCOMPARE(overlays.overlayPanelFrame(), QRectF(900, 34, 340, 500));
        // This time the frame in force belongs to the panel being disabled, so it is withdrawn.
        controlCenter.setEnabled(false);
        QCOMPARE(overlays.overlayPanelFrame(), std::nullopt);
    }

    // The clock reads the time at each whole second while it runs, and schedules nothing while
    // stopped.
    void theClockTicksOnlyWhileRunning()
    {
        // The start is 400 ms into second 58, so the next whole second is 600 ms away and not a
        // full second.
        ManualClock clock(QDateTime(QDate(2026, 6, 15), QTime(21, 5, 58, 400)));
        TestServices services(&clock);
        WidgetClock widget;
        services.adopt(&widget);
        widget.setUse24Hour(false);
        QSignalSpy seconds(&widget, &WidgetClock::secondChanged);
        // Starting takes a reading straight away rather than waiting for the next whole second.
        widget.setRunning(true);
        QCOMPARE(widget.second(), 58);
        QCOMPARE(widget.text(), QStringLiteral("9:05"));
        // Moves to 10 ms past second 59. The next 1000 ms then cross exactly one more whole
        // second, which is also the turn of the minute.
        clock.advance(610);
        QCOMPARE(widget.second(), 59);
        clock.advance(1000);
        QCOMPARE(widget.second(), 0);
        QCOMPARE(widget.text(), QStringLiteral("9:06"));
        widget.setUse24Hour(true);
        QCOMPARE(widget.text(), QStringLiteral("21:06"));
        // The three signals match the readings 58, 59 and 0. Switching to the 24-hour text changes
        // the text but adds no signal here.
        QCOMPARE(seconds.count(), 3);

        widget.setRunning(false);
        // Five seconds pass unnoticed while stopped. The time is then 21:06:05, which the restart
        // below reads at once.
        clock.advance(5000);
        QCOMPARE(seconds.count(), 3);
        widget.setRunning(true);
        QCOMPARE(widget.second(), 5);
    }
};

ORVO_TEST_MAIN(WidgetFacesTest)
#include "tst_widgetfaces.moc"
