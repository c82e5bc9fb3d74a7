#pragma once

#include "Core/Regional/RegionalSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the formats card: what each control offers, shows and writes. Options are texts:
// a calendar's stored text, a date pattern, a separator pair joined by "|"; the empty text stands
// for the locale's own format.
namespace FormatChoices {

// The 14 short-date patterns offered, after the empty text.
const QStringList &datePatterns();
QStringList dateFormatOptions();
QStringList numberFormatOptions();

// "," and "." give ",|."; none gives the empty text.
QString encodedSeparators(const std::optional<QStringList> &separators);
// The pair of an option; none for the empty text or a text that is no pair.
std::optional<QStringList> decodedSeparators(const QString &option);

// A new region: every format follows it again; the languages and the clock stay.
RegionalSettings withRegion(const RegionalSettings &choices, const QString &region);
RegionalSettings withCalendar(RegionalSettings choices, const QString &calendar);
RegionalSettings withFirstWeekday(RegionalSettings choices, int weekday);
RegionalSettings withDateFormat(RegionalSettings choices, const QString &option);
RegionalSettings withNumberFormat(RegionalSettings choices, const QString &option);

// The sample of an option under the effective settings: the short date of the sample date, or
// 1234567.89 with at most two fraction digits.
QString dateFormatTitle(const RegionalSettings &effective, const QString &option);
QString numberFormatTitle(const RegionalSettings &effective, const QString &option);

// What the measurement control shows for a locale: "metric", "us" or "uk".
QString measurementShown(const FormatLocale &locale);

} // namespace FormatChoices
