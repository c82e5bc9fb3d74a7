#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The host's own regional settings, read from the process locale (LANG, LC_TIME, LC_MEASUREMENT,
// LANGUAGE). Identifiers are BCP 47 tags with "-" ("en-GB").
namespace HostLocale {

enum class Measurement { metric, us, uk };

// The host locale's language tag, "en-US" when the process runs in the C or POSIX locale.
QString identifier();
// The host's region code; absent for a locale without one.
std::optional<QString> region();
// The host's interface languages, most preferred first; possibly empty.
QStringList languages();
// The languages in effect: the application's stored "AppleLanguages" value when it is a list of
// language tags, else the host's. A damaged value is ignored rather than trusted.
QStringList preferredLanguages(const std::optional<QStringList> &stored);
// The calendar the host locale uses, as an ICU calendar type ("gregorian", "buddhist").
QString calendarType();
// 1 = Sunday … 7 = Saturday.
int firstWeekday();
Measurement measurement();
bool uses24Hour();

// Everything above at one moment, with the host's own languages as the preferred ones, so that
// composing a locale reads the host once and tests can stand in for a host of their choosing.
struct Snapshot
{
    QString identifier;
    std::optional<QString> region;
    QStringList preferredLanguages;
    QString calendarType;
    int firstWeekday = 1;
    Measurement measurement = Measurement::metric;
    bool uses24Hour = false;
};
Snapshot current();

} // namespace HostLocale
