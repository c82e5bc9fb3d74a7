#pragma once

#include <QList>
#include <QString>

#include <optional>

// The banner alert sounds. The raw value ("Boop" … "Submerge", "None") is what the "ringtone"
// preference stores.
enum class Ringtone : quint8 {
    boop, breeze, bubble, crystal, funky, heroine, jump, mezzo, pebble, pluck, pong, sonar,
    sonumi, submerge, none
};

struct Ringtones
{
    static QList<Ringtone> allCases();
    // Every sound with a file: all but none, in case order.
    static QList<Ringtone> alerts();
    static QString rawValue(Ringtone tone);
    static std::optional<Ringtone> fromRawValue(const QString &raw);
    // "alert-<lowercase case name>.aiff" in the bundle's Audio folder; absent for none.
    static std::optional<QString> file(Ringtone tone);
};
