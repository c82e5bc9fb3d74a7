#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The heights of the four bars that mark what is playing. Each bar follows its own sine of the
// wall-clock time, so every indicator on screen moves in step and skipped frames never drift.
class EqualizerMotion : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Equalizer)
    QML_SINGLETON

public:
    static constexpr int kBars = 4;
    static constexpr double kFrameHeight = 12;
    static constexpr double kRestingHeight = 3.6;


    // Seconds since 1 January 2001 UTC, the time base of the bars.
    static double secondsSinceReferenceDate(const QDateTime &date);

    // Bar index 0 to 3 at time t (see secondsSinceReferenceDate): between 4.2 and 12 points while
    // playing, 3.6 at rest.
    Q_INVOKABLE static double barHeight(int index, double t, bool animating);
    // The engine's clock's time as the bars count it; 0 without one.
    Q_INVOKABLE double now() const;
};
