#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Date texts of the Date & Time and Language & Region panes that the regional formats have no
// operation for, in a locale with its calendar and the host's time zone.
namespace PaneFormats {

// Full date and full time ("Wednesday 19 August 2026 at 14:51:42 Central European Summer Time"), on
// the locale's 12/24-hour choice when it carries one.
QString fullDateTime(const FormatLocale &locale, const QDateTime &date);
// Weekday, month, day and year, all written out ("Wednesday, August 19, 2026").
QString wideDate(const FormatLocale &locale, const QDateTime &date);
// The seven stand-alone weekday names of the locale's calendar, Sunday first.
QStringList weekdayNames(const FormatLocale &locale);
// The stored calendar text of the locale's calendar ("republicOfChina" for ICU's "roc").
QString calendarText(const FormatLocale &locale);

// The host's current time zone's identifier ("Europe/Berlin").
QString timeZoneId();
// The zone's standard-time name in the locale ("Central European Standard Time"); the identifier
// when the locale data has no such name.
QString timeZoneName(const FormatLocale &locale, const QString &zoneId, const QDateTime &at);

} // namespace PaneFormats
