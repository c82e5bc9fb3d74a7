/*
 * Checks the spring helpers against a damped oscillator computed here from its closed form. Each
 * data row gives a response and a damping, from which duration, settle time, exact easing and
 * spline easing are compared with the oscillator's course. A last test runs a QML animation whose
 * spring is switched by a binding, and compares its easing and duration with what the same helpers
 * return for the expected numbers.
 */
#include "Core/Motion/Motion.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <cmath>
#include <numbers>

namespace {

// The damped oscillator written out independently of the helper: position from 0 towards 1.
double oscillator(double t, double response, double zeta)
{
    // The response is the period in seconds of the undamped oscillation: 0.5 gives about 12.6
    // radians per second.
    const double omega = 2 * std::numbers::pi / response;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    }
    // The exact comparison is enough for the literal 1.0 in the data. This case needs its own
    // formula, since omegaD above and a - b below would both be zero and divide by it.
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    // Both rates are negative, a being the slower one that decides the settling. At t = 0 the
    // fraction below is (b - a) / (a - b) = -1, so the position starts at 0.
    const double a = -omega * (zeta - std::sqrt(zeta * zeta - 1));
    const double b = -omega * (zeta + std::sqrt(zeta * zeta - 1));
    return 1 + (b * std::exp(a * t) - a * std::exp(b * t)) / (a - b);
}

} // namespace

class MotionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void springsSettleAndOvershootLikeTheOscillator_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("window flow") << 0.3 << 0.9 << 400;
        // Worked through: omega is 2π / 0.2 = 31.4, so at 0.294 s the distance left is (1 + 9.24)
        // · e^-9.24, about 0.001.
        QTest::newRow("reduced motion, critical") << 0.2 << 1.0 << 294;
        QTest::newRow("bouncy") << 0.5 << 0.5 << 1011;
        QTest::newRow("widgets opening") << 0.46 << 0.74 << 578;
        QTest::newRow("overdamped") << 0.4 << 1.5 << 1178;
        QTest::newRow("springy") << 0.4 << 0.3 << 1345;
    }
    void springsSettleAndOvershootLikeTheOscillator()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(int, durationMs);
        QCOMPARE(Motion::duration(response, damping), durationMs);

        // Settled: from the settle time on, the oscillator stays within the threshold.
        const double settle = Motion::settleTime(response, damping);
        // Two more responses are sampled in fine steps, so that an underdamped spring swinging out
        // again after the settle time is caught.
        for (double t = settle; t < settle + 2 * response; t += response / 500)
            QVERIFY2(std::abs(oscillator(t, response, damping) - 1) <= Motion::kSettleThreshold + 1e-9,
                     qPrintable(QString::number(t)));
        // Shortly before the settle time the distance must still be more than half the threshold;
        // otherwise a settle time that is far too late would pass the loop above.
        QVERIFY(std::abs(oscillator(settle - response / 200, response, damping) - 1) > Motion::kSettleThreshold * 0.5);

        // The easing curve follows the oscillator and peaks where the formula says; the spline
        // stand-in stays close to it.
        const QEasingCurve easing = Motion::easing(response, damping);
        const QEasingCurve spline = Motion::splineEasing(response, damping);
        double peak = 0;
        double splineError = 0;
        // Progress stops at 399/400. The end is checked separately because the easings must land
        // on exactly 1 there, while the oscillator is only near it.
        for (int i = 0; i < 400; ++i) {
            const double progress = i / 400.0;
            const double value = easing.valueForProgress(progress);
            const double exact = oscillator(progress * settle, response, damping);
            peak = std::max(peak, value);
            QVERIFY2(std::abs(value - exact) < 1e-6, qPrintable(QString::number(progress)));
            splineError = std::max(splineError, std::abs(spline.valueForProgress(progress) - exact));
        }
        QVERIFY2(splineError < 0.01, qPrintable(QString::number(splineError)));
        QCOMPARE(easing.valueForProgress(1.0), 1.0);
        QCOMPARE(spline.valueForProgress(1.0), 1.0);
        // The first swing past the target: a damping of 0.5 gives e^-1.81, about 0.163, so the
        // peak is near 1.163. From critical damping on there is none.
        const double overshoot = damping < 1 ? std::exp(-std::numbers::pi * damping / std::sqrt(1 - damping * damping)) : 0;
        // Without overshoot the highest sample may lie well below 1, so the second alternative
        // only limits how far it rises above.
        QVERIFY2(std::abs((peak - 1) - std::max(0.0, overshoot)) < 0.003 || (overshoot == 0 && peak <= 1.0005),
                 qPrintable(QString::number(peak)));
    }

    void springWithoutResponseIsInstant()
    {
        // A response of 0 has no frequency, as 2π / response would divide by zero. The duration is
        // then 0 and the curve gives half the way at half the progress.
        QCOMPARE(Motion::duration(0, 1), 0);
        QCOMPARE(Motion::easing(0, 1).valueForProgress(0.5), 0.5);
    }

    // A spring animation takes its duration and course from the spring it is given, and follows a
    // spring that changes (a preference switching springs).
    void springAnimationRunsItsSpring()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Item {
                id: box
                property real value: 0
                property bool calm: false
                property alias animation: animation
                SpringNumberAnimation {
                    id: animation
                    target: box; property: "value"; to: 100
                    spring: box.calm ? SystemSprings.snapPreview : Springs.sheet
                }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *animation = root->property("animation").value<QObject *>();
        const auto runs = [animation](double response, double damping) {
            const auto easing = animation->property("easing").value<QEasingCurve>();
            const QEasingCurve expected = Motion::easing(response, damping);
            for (double p : {0.1, 0.3, 0.6})
                QCOMPARE(easing.valueForProgress(p), expected.valueForProgress(p));
            QCOMPARE(animation->property("duration").toInt(), Motion::duration(response, damping));
        };
        // calm starts out false, so these are the numbers of Springs.sheet. Setting the property
        // re-evaluates the binding at once, so the numbers of snapPreview can be checked without
        // running the event loop.
        runs(0.3, 0.86);
        root->setProperty("calm", true);
        runs(0.22, 1);

        // Started after the switch, so it runs the second spring. The animation advances only
        // while events are processed, which QTRY_COMPARE does until the value is exactly 100.
        QMetaObject::invokeMethod(animation, "start");
        QTRY_COMPARE(root->property("value").toDouble(), 100.0);
    }
};

ORVO_TEST_MAIN(MotionTest)
#include "tst_motion.moc"
