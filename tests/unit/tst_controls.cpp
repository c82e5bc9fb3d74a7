/*
 * Checks the calculations behind switches, sliders, segmented controls and buttons. They are plain
 * functions from geometry or state flags to a value, an index or an opacity, so no window or event
 * is needed. For sliders, fractionAt() turns a pointer position into a fraction and valueAt()
 * turns a fraction into a value, while fractionOf() goes back from value to fraction.
 */
#include "Kit/Controls/ButtonLook.h"
#include "Kit/Controls/SegmentHitTest.h"
#include "Kit/Controls/SliderMapping.h"
#include "Kit/Controls/SwitchGesture.h"

#include "TestMain.h"

#include <limits>

class ControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchGesture_data()
    {
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<qreal>("dx");
        QTest::addColumn<qreal>("dy");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("expected");
        QTest::newRow("click toggles on") << false << 0.0 << 0.0 << false << true;
        // Both distances stay under 4, so this is a click and toggles. Read as a drag, the equal
        // distances would count as vertical and keep the switch on.
        QTest::newRow("short drag toggles off") << true << 3.9 << -3.9 << false << false;
        // From 4 on the movement sets the value by its direction: rightward means on, so the
        // switch stays on where a click would turn it off.
        QTest::newRow("4 points is a drag, not a click") << true << 4.0 << 0.0 << false << true;
        QTest::newRow("trailing drag turns on") << false << 10.0 << 0.0 << false << true;
        QTest::newRow("trailing drag keeps on") << true << 10.0 << 2.0 << false << true;
        QTest::newRow("leading drag turns off") << true << -10.0 << 0.0 << false << false;
        // Right-to-left layouts swap the meaning of the sign of dx, so -10 now turns the switch
        // on.
        QTest::newRow("mirrored: leftward drag turns on") << false << -10.0 << 0.0 << true << true;
        QTest::newRow("mirrored: rightward drag turns off") << true << 10.0 << 0.0 << true << false;
        QTest::newRow("vertical drag keeps off") << false << 3.0 << 10.0 << false << false;
        // A dx of -3 would turn the switch off if the larger vertical distance did not take
        // precedence.
        QTest::newRow("vertical drag keeps on") << true << -3.0 << 10.0 << false << true;
        QTest::newRow("diagonal counts as vertical") << false << 10.0 << 10.0 << false << false;
    }

    void switchGesture()
    {
        QFETCH(bool, isOn);
        QFETCH(qreal, dx);
        QFETCH(qreal, dy);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, expected);
        QCOMPARE(SwitchGesture::valueAfter(isOn, dx, dy, rightToLeft), expected);
    }

    void sliderFractionOfValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("expected");
        QTest::newRow("middle") << 5.0 << 0.0 << 10.0 << 0.5;
        // (-0.5 - -1) / (1 - -1) = 0.5 / 2 = 0.25.
        QTest::newRow("offset range") << -0.5 << -1.0 << 1.0 << 0.25;
        QTest::newRow("above clamps") << 12.0 << 0.0 << 10.0 << 1.0;
        QTest::newRow("below clamps") << -2.0 << 0.0 << 10.0 << 0.0;
        // Equal bounds would divide 0 by 0; this and the reversed range give 0 instead.
        QTest::newRow("equal bounds") << 3.0 << 3.0 << 3.0 << 0.0;
        QTest::newRow("reversed bounds") << 5.0 << 10.0 << 0.0 << 0.0;
        // NaN fails every ordered comparison, so a simple clamp can let it through; the result has
        // to be 0 all the same.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 1.0 << 0.0;
    }

    void sliderFractionOfValue()
    {
        QFETCH(double, value);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, expected);
        QCOMPARE(SliderMapping::fractionOf(value, lower, upper), expected);
    }

    void sliderFractionAtPoint_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside leading inset") << 8.0 << 117.0 << 0.0;
        QTest::newRow("at leading inset") << 8.5 << 117.0 << 0.0;
        // The test passes an inset of 8.5 at each end, which leaves 117 - 17 = 100 to travel:
        // (58.5 - 8.5) / 100 = 0.5. At x = 110 the quotient is 1.015 and is clamped to 1.
        QTest::newRow("centre") << 58.5 << 117.0 << 0.5;
        QTest::newRow("inside trailing inset") << 110.0 << 117.0 << 1.0;
        QTest::newRow("past the end") << 200.0 << 117.0 << 1.0;
        // A width of 17 leaves no room between the insets, and 10 would make it negative. Both
        // give 0, even with the pointer past the first inset.
        QTest::newRow("exactly twice the inset") << 10.0 << 17.0 << 0.0;
        QTest::newRow("narrower than the insets") << 12.0 << 10.0 << 0.0;
    }

    void sliderFractionAtPoint()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(double, expected);
        QCOMPARE(SliderMapping::fractionAt(x, width, 8.5), expected);
    }

    void sliderValueMappingAndSteps()
    {
        QCOMPARE(SliderMapping::valueAt(0.25, 10, 20), 12.5);
        // An empty range still maps fractions to lower + f × (upper − lower).
        QCOMPARE(SliderMapping::valueAt(0.7, 4, 4), 4.0);
        // Percentages round down, so 100 appears only at the full value.
        QCOMPARE(SliderMapping::percent(0.999), 99);
        QCOMPARE(SliderMapping::percent(1.0), 100);
        // A step is 0.05 on this range of 0 to 1. Steps past an end are clamped: 0.98 + 0.05 gives
        // 1, and 0.02 - 0.05 gives 0. QCOMPARE allows doubles a small rounding difference.
        QCOMPARE(SliderMapping::incremented(0.5, 0, 1), 0.55);
        QCOMPARE(SliderMapping::incremented(1.0, 0, 1), 1.0);
        QCOMPARE(SliderMapping::incremented(0.98, 0, 1), 1.0);
        QCOMPARE(SliderMapping::decremented(0.02, 0, 1), 0.0);
    }

    void segmentHitTesting_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside first") << QPointF(12, 12) << 0;
        QTest::newRow("inside second") << QPointF(40, 12) << 1;
        QTest::newRow("gap between segments") << QPointF(25, 12) << -1;
        // Inside the rectangle, which starts at (2, 2), but outside its rounded corner. The next
        // row keeps the same x at mid-height and hits.
        QTest::newRow("rounded corner of first") << QPointF(2.3, 2.3) << -1;
        QTest::newRow("straight edge of first") << QPointF(2.3, 12) << 0;
        QTest::newRow("below every segment") << QPointF(12, 30) << -1;
    }

    void segmentHitTesting()
    {
        QFETCH(QPointF, point);
        QFETCH(int, expected);
        // The segments span x from 2 to 24 and from 26 to 48, so x = 25 falls between them. Both
        // end at y = 22.
        const QVariantList frames{QRectF(2, 2, 22, 20), QRectF(26, 2, 22, 20)};
        QCOMPARE(SegmentHitTest::indexAt(frames, point.x(), point.y()), expected);
    }

    void segmentIndexOfValue()
    {
        const QVariantList values{"grid", "list", "columns"};
        QCOMPARE(SegmentHitTest::indexOf(values, "list"), 1);
        // An unknown value gives -1 and not the first segment; an empty list does the same.
        QCOMPARE(SegmentHitTest::indexOf(values, "gallery"), -1);
        QCOMPARE(SegmentHitTest::indexOf({}, "list"), -1);
    }

    void buttonFills_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("glass");
        QTest::addColumn<double>("form");
        QTest::newRow("resting") << false << false << true << 0.07 << 0.12;
        QTest::newRow("hovered") << false << true << true << 0.10 << 0.16;
        // Pressed outweighs hovering, as both are set here.
        QTest::newRow("pressed") << true << true << true << 0.16 << 0.22;
        // A disabled button ignores the pointer and keeps the resting fills.
        QTest::newRow("disabled and hovered") << false << true << false << 0.07 << 0.12;
    }

    void buttonFills()
    {
        QFETCH(bool, pressed);
        QFETCH(bool, hovering);
        QFETCH(bool, enabled);
        QFETCH(double, glass);
        QFETCH(double, form);
        QCOMPARE(ButtonLook::glassFillOpacity(pressed, hovering, enabled), glass);
        QCOMPARE(ButtonLook::formFillOpacity(pressed, hovering, enabled), form);
    }

    void prominentButtonNeedsActiveWindow()
    {
        QVERIFY(ButtonLook::glassFilled(true, true));
        QVERIFY(!ButtonLook::glassFilled(true, false));
        QVERIFY(!ButtonLook::glassFilled(false, true));
        // Only a filled button brightens or darkens.
        QCOMPARE(ButtonLook::glassBrightness(false, true, true, true), 0.0);
        // Pressed wins over hovering again, darkening by 0.1 where hovering alone brightens by
        // 0.04. A disabled button gets no change.
        QCOMPARE(ButtonLook::glassBrightness(true, true, true, true), -0.1);
        QCOMPARE(ButtonLook::glassBrightness(true, false, true, true), 0.04);
        QCOMPARE(ButtonLook::glassBrightness(true, false, true, false), 0.0);
    }

    void iconButtonBackground()
    {
        // The first flag is required: with it, one of the other three is enough to show the
        // background; without it, all three together are not.
        QVERIFY(!ButtonLook::iconBackgroundVisible(true, false, false, false));
        QVERIFY(ButtonLook::iconBackgroundVisible(true, false, true, false));
        QVERIFY(ButtonLook::iconBackgroundVisible(true, false, false, true));
        QVERIFY(ButtonLook::iconBackgroundVisible(true, true, false, false));
        QVERIFY(!ButtonLook::iconBackgroundVisible(false, true, true, true));
    }
};

ORVO_TEST_MAIN(ControlsTest)
#include "tst_controls.moc"
