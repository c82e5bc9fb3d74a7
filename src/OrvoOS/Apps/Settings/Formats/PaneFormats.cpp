/*
 * Formats dates, weekday names and time zone names through ICU for a given locale. The date
 * functions choose a pattern and pass it to formatted(), which applies the locale's calendar and
 * the host's time zone. ICU reports errors in a status code, and each function that can fail has a
 * fallback: a simpler style, an empty text, a number or the raw zone ID.
 */
#include "Apps/Settings/Formats/PaneFormats.h"

#include "Core/Regional/IcuText.h"

#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/tznames.h>

#include <memory>

namespace {

// The caller owns the result; both callers give it straight to an ICU call that adopts it.
icu::TimeZone *hostZone()
{
    return icu::TimeZone::createTimeZone(toIcu(PaneFormats::timeZoneId()));
}

std::unique_ptr<icu::Calendar> calendarOf(const FormatLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(hostZone(), locale.icuLocale(), status));
    if (U_FAILURE(status))
        return nullptr;
    // ICU numbers weekdays from 1 for Sunday to 7 for Saturday, so other values leave the locale's
    // own first day.
    if (locale.firstWeekday && *locale.firstWeekday >= 1 && *locale.firstWeekday <= 7)
        calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(*locale.firstWeekday));
    return calendar;
}

QString formatted(icu::DateFormat *formatter, const FormatLocale &locale, const QDateTime &date)
{
    if (!formatter)
        return {};
    // The formatter takes ownership of the calendar, hence release(). If none could be made it
    // keeps its own, and the zone set next still applies to that one.
    if (auto calendar = calendarOf(locale))
        formatter->adoptCalendar(calendar.release());
    formatter->adoptTimeZone(hostZone());
    icu::UnicodeString text;
    formatter->format(UDate(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace

namespace PaneFormats {

QString fullDateTime(const FormatLocale &locale, const QDateTime &date)
{
    const icu::Locale icuLocale = locale.icuLocale();
    const auto fullStyle = [&] {
        std::unique_ptr<icu::DateFormat> styled(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kFull, icu::DateFormat::kFull, icuLocale));
        return formatted(styled.get(), locale, date);
    };
    if (!locale.uses24Hour)
        return fullStyle();
    // ICU's full time style keeps the locale's own hour cycle whatever the locale says, so with a
    // 12/24-hour choice the time half comes from the pattern generator, glued the full style's way.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    std::unique_ptr<icu::DateFormat> dateOnly(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icuLocale));
    // Only SimpleDateFormat can give its pattern as text; with any other formatter the full style
    // is used.
    const auto *datePart = dynamic_cast<const icu::SimpleDateFormat *>(dateOnly.get());
    if (U_FAILURE(status) || !datePart)
        return fullStyle();
    icu::UnicodeString datePattern;
    datePart->toPattern(datePattern);
    // H asks for a 24-hour and h for a 12-hour clock, so five past five in the afternoon begins
    // with 17 or with 5. zzzz adds the long zone name.
    const icu::UnicodeString timePattern =
        generator->getBestPattern(icu::UnicodeString(*locale.uses24Hour ? u"Hmmsszzzz" : u"hmmsszzzz"), status);
    icu::UnicodeString pattern = generator->getDateTimeFormat(UDAT_FULL, status);
    // {1} stands for the date and {0} for the time: "{1}, {0}" with "EEEE, MMMM d, y" and
    // "HH:mm:ss zzzz" becomes "EEEE, MMMM d, y, HH:mm:ss zzzz".
    pattern.findAndReplace(icu::UnicodeString(u"{1}"), datePattern);
    pattern.findAndReplace(icu::UnicodeString(u"{0}"), timePattern);
    // ICU calls do nothing once the status holds a failure, so one check covers the steps above.
    if (U_FAILURE(status))
        return fullStyle();
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    return U_SUCCESS(status) ? formatted(formatter.get(), locale, date) : fullStyle();
}

QString wideDate(const FormatLocale &locale, const QDateTime &date)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale.icuLocale(), status));
    if (U_FAILURE(status))
        return {};
    // The skeleton names only the fields; the locale sets order and punctuation, as in "EEEE, MMMM
    // d, y" for US English and "EEEE, d. MMMM y" for German.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEMMMMdy"), status);
    if (U_FAILURE(status))
        return {};
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale.icuLocale(), status);
    if (U_FAILURE(status))
        return {};
    return formatted(formatter.get(), locale, date);
}

// Gives seven entries starting with Sunday, whatever the locale's first weekday; a missing name
// becomes its number, "1" to "7".
QStringList weekdayNames(const FormatLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale.icuLocale(), status);
    QStringList names;
    int32_t count = 0;
    const icu::UnicodeString *days =
        U_SUCCESS(status) ? symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE)
                          : nullptr;
    // ICU's array starts with an empty entry so that UCAL_SUNDAY (1) indexes Sunday.
    for (int day = 1; day <= 7; ++day)
        names.append(days && day < count ? fromIcu(days[day]) : QString::number(day));
    return names;
}

QString calendarText(const FormatLocale &locale)
{
    return locale.calendar == u"roc" ? QStringLiteral("republicOfChina") : locale.calendar;
}

QString timeZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

// Asks for the standard name, so Europe/Berlin keeps "Central European Standard Time" in English
// even in July. The moment matters because a zone can have had other names at other times.
QString timeZoneName(const FormatLocale &locale, const QString &zoneId, const QDateTime &at)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(locale.icuLocale(), status));
    if (U_FAILURE(status) || !names)
        return zoneId;
    icu::UnicodeString name;
    names->getDisplayName(toIcu(zoneId), UTZNM_LONG_STANDARD, UDate(at.toMSecsSinceEpoch()), name);
    // ICU marks the text bogus when it has no name for the zone; the ID is shown then.
    return name.isBogus() || name.isEmpty() ? zoneId : fromIcu(name);
}

} // namespace PaneFormats
