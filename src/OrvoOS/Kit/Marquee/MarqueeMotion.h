#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The back-and-forth of a title wider than its space: rest 1.25 s at the start, glide to the end
// at 28 points per second, rest 1.25 s, glide back, for ever. The position is a function of the
// time since the title appeared or last changed, so skipped frames never make it drift.
class MarqueeMotion : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Marquee)
    QML_SINGLETON

public:
    static constexpr double kSpeed = 28;
    static constexpr double kRest = 1.25;


    // A text scrolls only when it is more than a point too wide and no Reduce Motion setting is on.
    Q_INVOKABLE static bool scrolls(double overflow, bool reduceMotion);
    // Seconds of one cycle.
    Q_INVOKABLE static double period(double overflow);
    // 0 at the start, 1 at the end, eased; elapsed below 0 counts as 0.
    Q_INVOKABLE static double progress(double elapsed, double overflow);
    // Horizontal offset in points: to the left (negative), or to the right in a right-to-left layout,
    // so the hidden end comes into view.
    Q_INVOKABLE static double offset(double elapsed, double overflow, bool rightToLeft);

    // Seconds on the engine's clock's monotonic time, the marquee's time base; 0 without one.
    Q_INVOKABLE double now() const;
};
