#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Turns a spring given as response (seconds per undamped oscillation) and damping fraction (1 is
// critically damped, below 1 overshoots) into what Qt animations take: a duration, the spring's
// settle time, and an easing curve that follows the damped oscillator from 0 to 1 over it.
//
// In QML:
//   NumberAnimation {
//       duration: Motion.duration(0.3, 0.9)
//       easing: Motion.easing(0.3, 0.9)
//   }
class Motion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The spring counts as settled once it stays within this fraction of the distance travelled.
    static constexpr double kSettleThreshold = 0.001;

    // Position of the spring at t seconds, starting at 0 at rest and heading for 1.
    static double position(double seconds, double response, double damping);
    // Seconds until the spring stays within kSettleThreshold of its target; 0 for a response of 0.
    static double settleTime(double response, double damping);

    // Milliseconds: the settle time, rounded.
    Q_INVOKABLE static int duration(double response, double damping);
    // The spring's exact course over its duration, from 0 to 1.
    Q_INVOKABLE static QEasingCurve easing(double response, double damping);
    // The same course as ten cubic segments: what easing() gives once more distinct springs are
    // in use than it keeps exact curves for.
    static QEasingCurve splineEasing(double response, double damping);
};
