#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QDate>
#include <QList>
#include <QStringList>

// Month arithmetic in the calendar of a format locale (Gregorian, Buddhist, Hebrew, …), with its
// first weekday. Days are passed as Gregorian QDates; a month is any day inside it.
namespace MonthGrid {

// The grid of a month: whole weeks starting on the first weekday, the neighbouring months' days
// filling the first and last week (4 to 6 weeks).
QList<QDate> monthDays(QDate month, const FormatLocale &locale);
// Seven labels starting with the first weekday: short ("Mon") or very short ("M") symbols.
QStringList weekdaySymbols(const FormatLocale &locale, bool shortSymbols);
// The day's number within its month in that calendar.
int dayNumber(QDate day, const FormatLocale &locale);
bool sameMonth(QDate a, QDate b, const FormatLocale &locale);
// The day `months` months away; the same day when none results.
QDate addingMonths(QDate day, int months, const FormatLocale &locale);
// The full month name and the year ("March 2026").
QString title(QDate month, const FormatLocale &locale);

} // namespace MonthGrid
