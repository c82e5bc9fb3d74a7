/*
 * Works out the heights of the bars from a time and a loudness map: fractions() picks each bar's
 * loudness through level() and turns it into a height through heightFraction(). Nothing is kept
 * between calls, so the same arguments give the same heights.
 */
#include "Kit/NowPlaying/MusicBarsMotion.h"

#include <algorithm>
#include <cmath>

double MusicBarsMotion::level(int bar, double bass, double energy, double high, double kick)
{
    double value = 0;
    switch (bar) {
    case 0:
    case 5:
        value = high;
        break;
    case 1:
    case 4:
        value = energy;
        break;
    default:
        value = std::max(bass, kick);
        break;
    }
    // A loudness that is not a number moves nothing.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : (value > 0 ? 1.0 : 0.0);
}

double MusicBarsMotion::heightFraction(int bar, double t, double level, bool playing)
{
    if (!playing)
        return kResting;
    const double n = bar;
    // The sine is shifted into 0.55 to 1, so it scales the loudness without cancelling it. At
    // level 1 the height swings between 0.55 * 0.82 + 0.18 = 0.631 and 0.82 + 0.18 = 1; at level 0
    // it stays at 0.18.
    const double wave = (std::sin(1.9 * n + t * (1.7 * n + 5.1)) * 0.5 + 0.5) * 0.45 + 0.55;
    return std::min(1.0, wave * (std::min(level, 1.0) * 0.82) + kResting);
}

QVariantList MusicBarsMotion::fractions(double t, const QVariantMap &loudness, bool playing)
{
    const double bass = loudness.value(QStringLiteral("bass")).toDouble();
    const double energy = loudness.value(QStringLiteral("energy")).toDouble();
    const double high = loudness.value(QStringLiteral("high")).toDouble();
    const double kick = loudness.value(QStringLiteral("kick")).toDouble();
    QVariantList result;
    result.reserve(kBars);
    for (int bar = 0; bar < kBars; ++bar)
        result.append(heightFraction(bar, t, level(bar, bass, energy, high, kick), playing));
    return result;
}

#include "moc_MusicBarsMotion.cpp"
