/*
 * Does month arithmetic through ICU calendars while passing days in and out as QDates. Each
 * operation builds its own calendar from the day and the locale, with conversions at noon UTC and
 * a GMT calendar so that both sides agree on the day. No state is kept between calls. When ICU
 * fails or the day is invalid, the functions fall back to an empty list, the given day or false,
 * depending on what they return.
 */
#include "Kit/Calendar/MonthGrid.h"

#include "Core/Regional/IcuText.h"

#include <QDateTime>

#include <memory>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// Days are reckoned at noon UTC, so no time-zone shift or daylight-saving change moves a day.
UDate toUDate(QDate day)
{
    return UDate(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
}

QDate fromUDate(UDate date)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC).date();
}

// Returns null for an invalid day or an ICU error, so callers must test the result before using
// it.
std::unique_ptr<icu::Calendar> calendarAt(QDate day, const FormatLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes ownership of the zone passed here, so it gets a clone and not the shared GMT
    // object.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale.icuLocale(), status));
    if (U_FAILURE(status) || !day.isValid())
        return nullptr;
    calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(locale.resolvedFirstWeekday()));
    calendar->setTime(toUDate(day), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

} // namespace

QList<QDate> MonthGrid::monthDays(QDate month, const FormatLocale &locale)
{
    auto calendar = calendarAt(month, locale);
    if (!calendar)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const int days = calendar->getActualMaximum(UCAL_DATE, status);
    // Moving to day 1 makes the weekday and time read next those of the month's first day.
    calendar->set(UCAL_DATE, 1);
    const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    const UDate first = calendar->getTime(status);
    if (U_FAILURE(status))
        return {};
    // Weekdays count from Sunday as 1. March 2026 starts on a Sunday, so with Monday (2) first,
    // leading is (1 - 2 + 7) % 7 = 6. Then (31 + 6 + 6) / 7 * 7 gives 42 cells, starting on 23
    // February.
    const int leading = (weekday - calendar->getFirstDayOfWeek(status) + 7) % 7;
    const int cells = (days + leading + 6) / 7 * 7;
    const QDate gridStart = fromUDate(first).addDays(-leading);
    QList<QDate> grid;
    grid.reserve(cells);
    for (int i = 0; i < cells; ++i)
        grid << gridStart.addDays(i);
    return grid;
}

QStringList MonthGrid::weekdaySymbols(const FormatLocale &locale, bool shortSymbols)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale.icuLocale(), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // ICU's list starts with an empty entry, then Sunday.
    const icu::UnicodeString *names = symbols.getWeekdays(
        count, icu::DateFormatSymbols::STANDALONE,
        shortSymbols ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::NARROW);
    if (count < 8)
        return {};
    const int first = locale.resolvedFirstWeekday();
    QStringList row;
    // With Monday (2) first, i = 0 picks entry 2, Monday, and i = 6 wraps round to entry 1,
    // Sunday.
    for (int i = 0; i < 7; ++i)
        row << fromIcu(names[1 + (first - 1 + i) % 7]);
    return row;
}

int MonthGrid::dayNumber(QDate day, const FormatLocale &locale)
{
    auto calendar = calendarAt(day, locale);
    UErrorCode status = U_ZERO_ERROR;
    // Without a calendar the Gregorian day number stands in.
    return calendar ? calendar->get(UCAL_DATE, status) : day.day();
}

bool MonthGrid::sameMonth(QDate a, QDate b, const FormatLocale &locale)
{
    auto first = calendarAt(a, locale);
    auto second = calendarAt(b, locale);
    if (!first || !second)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // The month number alone is not enough: a leap month in the Chinese calendar shares its number
    // with the month before it, and years can restart with an era.
    for (UCalendarDateFields field : {UCAL_ERA, UCAL_EXTENDED_YEAR, UCAL_MONTH, UCAL_IS_LEAP_MONTH}) {
        if (first->get(field, status) != second->get(field, status))
            return false;
    }
    return U_SUCCESS(status);
}

QDate MonthGrid::addingMonths(QDate day, int months, const FormatLocale &locale)
{
    auto calendar = calendarAt(day, locale);
    if (!calendar)
        return day;
    UErrorCode status = U_ZERO_ERROR;
    // ICU pins the day to the target month's length: 31 January 2026 plus one month is 28
    // February, and going back from there gives 28 January.
    calendar->add(UCAL_MONTH, months, status);
    const UDate moved = calendar->getTime(status);
    return U_SUCCESS(status) ? fromUDate(moved) : day;
}

QString MonthGrid::title(QDate month, const FormatLocale &locale)
{
    const icu::Locale icuLocale = locale.icuLocale();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return {};
    // The skeleton only names the wanted fields; the generator puts them in the locale's own order
    // and form.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMMy"), status);
    icu::SimpleDateFormat formatter(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return {};
    // The formatter takes ownership of the released calendar, so the title names the month in the
    // same calendar as the grid.
    if (auto calendar = calendarAt(month, locale))
        formatter.adoptCalendar(calendar.release());
    // Set after the calendar is adopted, as the zone belongs to the formatter's current calendar.
    // In a zone 13 hours ahead, noon UTC on 31 March would already read as 1 April.
    formatter.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    formatter.format(toUDate(month), text);
    return fromIcu(text);
}
