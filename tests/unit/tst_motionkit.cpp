/*
 * Checks the motion presets and the way navigation orders a slide and its page change. The spring
 * presets are held against a numerical integration of the same mass, stiffness and damping, the
 * page slide against a Bézier curve solved by bisection. The navigation tests pass in callbacks
 * that write to a log, then move a manual clock or the event loop, which shows what happens inside
 * the call, what waits for a later turn and what is dropped with its owner.
 */
#include "Core/Motion/MotionKit.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>
#include <numbers>

using Slide = MotionKit::Slide;

// The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace; the spring is a column of the test data.
Q_DECLARE_METATYPE(InterpolatingSpring)

namespace {

// The mass-spring-damper from rest at 0 towards 1, integrated step by step (RK4), so that the
// presets are checked against the physics and not against the closed form they are built from.
struct Oscillator
{
    InterpolatingSpring spring;
    double x = 0;
    double v = 0;

    void step(double dt)
    {
        // Force over mass: the spring pulls towards 1 and the damping works against the velocity.
        // At rest at 0 the press spring starts with 260 / 1 = 260.
        const auto a = [&](double px, double pv) { return (-spring.stiffness * (px - 1) - spring.damping * pv) / spring.mass; };
        // All four slopes are taken from the old x and v, so neither may be updated before the
        // last slope is known.
        const double k1x = v, k1v = a(x, v);
        const double k2x = v + k1v * dt / 2, k2v = a(x + k1x * dt / 2, v + k1v * dt / 2);
        const double k3x = v + k2v * dt / 2, k3v = a(x + k2x * dt / 2, v + k2v * dt / 2);
        const double k4x = v + k3v * dt, k4v = a(x + k3x * dt, v + k3v * dt);
        x += dt / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += dt / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
};

// y of the cubic Bézier from (0, 0) to (1, 1) at the x given, by bisection on its parameter.
double bezier(QPointF c1, QPointF c2, double x)
{
    // One coordinate of the curve. The start point 0 contributes nothing and the end point 1
    // leaves the bare s * s * s.
    const auto at = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Halving works because x only rises with the parameter while both control points have x
    // between 0 and 1. Sixty halvings reach the precision of a double.
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (at(c1.x(), c2.x(), mid) < x ? low : high) = mid;
    }
    return at(c1.y(), c2.y(), (low + high) / 2);
}

// The callbacks hold a pointer to this log, so it has to outlive any change that is still waiting.
struct NavigationLog
{
    Slide slide = Slide::none;
    QStringList changes;
    std::function<void(Slide)> setSlide() { return [this](Slide s) { slide = s; }; }
    std::function<void()> change(const QString &name) { return [this, name] { changes << name; }; }
};

} // namespace

class MotionKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void springsFollowTheirPhysics_data()
    {
        QTest::addColumn<InterpolatingSpring>("spring");
        QTest::addColumn<MotionCurve>("curve");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("press") << InterpolatingSpring{1, 260, 12} << MotionKit::pressSpring() << 1121;
        QTest::newRow("like") << InterpolatingSpring{1, 300, 10} << MotionKit::likeSpring() << 1370;
        QTest::newRow("hover") << InterpolatingSpring{1, 150, 15} << MotionKit::hoverSpring() << 835;
    }
    void springsFollowTheirPhysics()
    {
        QFETCH(InterpolatingSpring, spring);
        QFETCH(MotionCurve, curve);
        QFETCH(int, durationMs);
        QCOMPARE(curve.duration, durationMs);

        // Course: the curve over its duration is the oscillator's position; peak and settling.
        Oscillator oscillator{spring};
        const double dt = 1e-5;
        const double total = curve.duration / 1000.0;
        double peak = 0, worst = 0, lastOutside = 0;
        // Runs a second past the duration so that a late swing out of the band is seen; the curve
        // itself is compared only up to its end.
        for (double t = 0; t < total + 1.0; t += dt) {
            if (t <= total)
                worst = std::max(worst, std::abs(curve.easing.valueForProgress(t / total) - oscillator.x));
            // Overwritten at each step outside the band, so what remains is the last such moment,
            // which should be the duration to within 2 ms.
            if (std::abs(oscillator.x - 1) > 0.001)
                lastOutside = t;
            peak = std::max(peak, oscillator.x);
            // Stepping comes last, so that the checks above see the position at t and not at t +
            // dt.
            oscillator.step(dt);
        }
        // The duration is whole milliseconds, the curve's own time scale is not.
        QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
        QVERIFY2(std::abs(lastOutside - total) < 0.002, qPrintable(QString::number(lastOutside)));

        // For the press spring this is 12 / (2 · √260), about 0.372, which gives an overshoot of
        // about 0.284.
        const double zeta = spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
        const double overshoot = std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
        QVERIFY2(std::abs(peak - 1 - overshoot) < 1e-4, qPrintable(QString::number(peak)));
    }

    void pageSlideIsTheBezierOverFiftyFiveHundredths()
    {
        const MotionCurve &slide = MotionKit::pageSlide();
        QCOMPARE(slide.duration, 550);
        for (double x = 0; x <= 1.0; x += 0.01) {
            const double expected = bezier({0.16, 1}, {0.3, 1}, x);
            QVERIFY2(std::abs(slide.easing.valueForProgress(x) - expected) < 1e-3, qPrintable(QString::number(x)));
        }
    }

    void slideWithoutDirectionChangesAtOnce()
    {
        ManualClock clock;
        NavigationLog log;
        // Starts from another value, so that the none found afterwards must have been set by the
        // call.
        log.slide = Slide::forward;
        MotionKit::navigate(Slide::none, log.setSlide(), log.change("page"), nullptr, clock);
        QCOMPARE(log.slide, Slide::none);
        QCOMPARE(log.changes, QStringList{"page"});
        QCOMPARE(clock.pendingCount(), 0);
    }

    void slidingChangesWaitForALaterTurnInCallOrder_data()
    {
        QTest::addColumn<bool>("realClock");
        QTest::newRow("manual clock") << false;
        QTest::newRow("event loop") << true;
    }
    void slidingChangesWaitForALaterTurnInCallOrder()
    {
        QFETCH(bool, realClock);
        SystemClock systemClock;
        // Stays null in the event loop row, which is also how the code below tells the two clocks
        // apart.
        std::unique_ptr<ManualClock> clock(realClock ? nullptr : new ManualClock);
        Clock &used = clock ? static_cast<Clock &>(*clock) : systemClock;
        NavigationLog log;
        QObject owner;

        MotionKit::navigate(Slide::forward, log.setSlide(), log.change("forward"), &owner, used);
        QCOMPARE(log.slide, Slide::forward);
        QVERIFY(log.changes.isEmpty());
        // Called while the first change is still waiting: the direction is replaced at once, and
        // both changes stay queued.
        MotionKit::navigate(Slide::back, log.setSlide(), log.change("back"), &owner, used);
        QCOMPARE(log.slide, Slide::back);
        QVERIFY(log.changes.isEmpty());

        // Advancing by 0 runs what is already due without moving the time; the real clock needs a
        // turn of the event loop instead.
        if (clock)
            clock->advance(0);
        else
            QCoreApplication::processEvents();
        QCOMPARE(log.changes, (QStringList{"forward", "back"}));
        QCOMPARE(log.slide, Slide::back);
    }

    void deferredChangeDiesWithItsOwner()
    {
        ManualClock clock;
        NavigationLog log;
        auto owner = std::make_unique<QObject>();
        MotionKit::navigate(Slide::back, log.setSlide(), log.change("page"), owner.get(), clock);
        // The owner goes between the call and the later turn. Only the page change is lost, as the
        // direction was set during the call.
        owner.reset();
        clock.advance(0);
        QVERIFY(log.changes.isEmpty());
        QCOMPARE(log.slide, Slide::back);
    }

    void slideRawValues()
    {
        for (Slide slide : {Slide::forward, Slide::back, Slide::none})
            QCOMPARE(MotionKit::slide(MotionKit::rawValue(slide)), slide);
        QCOMPARE(MotionKit::rawValue(Slide::back), QStringLiteral("back"));
        // An unknown name gives no value, which keeps it apart from the valid direction none.
        QCOMPARE(MotionKit::slide(QStringLiteral("sideways")), std::nullopt);
    }
};

ORVO_TEST_MAIN(MotionKitTest)
#include "tst_motionkit.moc"
