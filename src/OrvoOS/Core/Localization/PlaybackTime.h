#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Positions within a song as the playback views show them: clamped to the song and written as
// minutes and seconds. One per engine, writing in its localisation's format locale.
class PlaybackTime : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The whole seconds, rounded down, in the minutes-and-seconds pattern of the engine's format
    // locale ("3:07", "75:03", "3.07" in Finnish); "0:00" for a value that is not finite or below 0.
    Q_INVOKABLE QString format(double seconds) const;
    static QString format(double seconds, const FormatLocale &locale);
    // "−" (U+2212) before the time left after `shown`.
    Q_INVOKABLE QString remaining(double shown, double duration) const;
    static QString remaining(double shown, double duration, const FormatLocale &locale);

    // A position clamped to 0…duration; 0 when it is not a number or nothing is loaded.
    Q_INVOKABLE static double shown(double position, double duration);
    // The share of the song before `shown`, 0 when the song has no length.
    Q_INVOKABLE static double fraction(double shown, double duration);

private:
    FormatLocale formatLocale() const;
};
