#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The six level bars beside a playing song's cover. Bars 0 and 5 follow the highs, 1 and 4 the
// whole signal, 2 and 3 the louder of bass and kick; each moves on its own sine of the time, so
// bars on screen move in step and skipped frames never drift.
class MusicBarsMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kBars = 6;
    static constexpr double kFrameWidth = 23.5;
    static constexpr double kFrameHeight = 14.5;
    static constexpr double kBarWidth = 2.25;
    static constexpr double kSpacing = 2;
    static constexpr double kResting = 0.18;

    // The loudness a bar follows; values above 1 count as 1.
    static double level(int bar, double bass, double energy, double high, double kick);
    // The share of the frame's height bar n stands at, at time t (seconds since 1 January 2001):
    // between 0.18 and 1 while playing, 0.18 at rest.
    static double heightFraction(int bar, double t, double level, bool playing);

    // Each bar's height fraction at time t for a loudness {bass, energy, high, kick} (missing
    // values read as 0).
    Q_INVOKABLE static QVariantList fractions(double t, const QVariantMap &loudness, bool playing);
    // A bar drawn at height fraction m is this opaque.
    Q_INVOKABLE static double opacity(double fraction) { return fraction * 0.35 + 0.65; }
};
