/*
 * Turns ringtones into the strings that name them and back, and builds sound file names from those
 * strings, all from one table indexed by the enum's value.
 */
#include "Model/SystemState/Ringtone.h"

#include <array>

namespace {
// The order must match the Ringtone enumerators, because indexes and enum values are cast into
// each other; a new case needs its entry at the same position.
constexpr std::array<const char16_t *, 15> kRaw{
    u"Boop", u"Breeze", u"Bubble", u"Crystal", u"Funky", u"Heroine", u"Jump", u"Mezzo",
    u"Pebble", u"Pluck", u"Pong", u"Sonar", u"Sonumi", u"Submerge", u"None"};
}

QList<Ringtone> Ringtones::allCases()
{
    QList<Ringtone> tones;
    for (size_t i = 0; i < kRaw.size(); ++i)
        tones.append(static_cast<Ringtone>(i));
    return tones;
}

QList<Ringtone> Ringtones::alerts()
{
    QList<Ringtone> tones;
    for (Ringtone tone : allCases()) {
        if (file(tone))
            tones.append(tone);
    }
    return tones;
}

QString Ringtones::rawValue(Ringtone tone)
{
    return QString::fromUtf16(kRaw[static_cast<size_t>(tone)]);
}

// The match is exact, case included: "Boop" is found, "boop" gives nullopt.
std::optional<Ringtone> Ringtones::fromRawValue(const QString &raw)
{
    for (size_t i = 0; i < kRaw.size(); ++i) {
        if (raw == QStringView(kRaw[i]))
            return static_cast<Ringtone>(i);
    }
    return std::nullopt;
}

std::optional<QString> Ringtones::file(Ringtone tone)
{
    if (tone == Ringtone::none)
        return std::nullopt;
    return QStringLiteral("alert-") + rawValue(tone).toLower() + QStringLiteral(".aiff");
}
