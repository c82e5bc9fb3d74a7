/*
 * Turns a language, region, calendar and optional overrides into ICU and Qt locales, and answers
 * which conventions apply. The chain runs from languageOf() through identifier() to icuLocale(),
 * on which the ICU look-ups rest. Each resolved method returns a usable override first, then asks
 * ICU, then falls back to a fixed value, so callers never see an error.
 */
#include "Core/Regional/FormatLocale.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/ulocdata.h>

#include <memory>

QString FormatLocale::languageOf(const QString &tag)
{
    UErrorCode status = U_ZERO_ERROR;
    // Language tags are separated by hyphens, so "zh_Hant_TW" becomes "zh-Hant-TW" and the result
    // is "zh-Hant"; "fr_CA" gives "fr".
    const icu::Locale locale = icu::Locale::forLanguageTag(QString(tag).replace(u'_', u'-').toStdString(), status);
    const QString language = QString::fromLatin1(locale.getLanguage());
    if (U_FAILURE(status) || language.isEmpty())
        return QStringLiteral("en");
    const QString script = QString::fromLatin1(locale.getScript());
    return script.isEmpty() ? language : language + u'-' + script;
}

QString FormatLocale::calendarType(const QString &identifier)
{
    return identifier == QLatin1String("republicOfChina") ? QStringLiteral("roc") : identifier;
}

FormatLocale FormatLocale::host(const HostLocale::Snapshot &snapshot)
{
    FormatLocale locale;
    // Only language and script are kept from the identifier; the region comes from its own field,
    // with "US" when the host has none.
    locale.language = languageOf(snapshot.identifier);
    locale.region = snapshot.region.value_or(QStringLiteral("US"));
    locale.calendar = snapshot.calendarType;
    locale.firstWeekday = snapshot.firstWeekday;
    locale.measurement = snapshot.measurement;
    locale.uses24Hour = snapshot.uses24Hour;
    return locale;
}

QString FormatLocale::identifier() const
{
    // Passing through languageOf() again keeps a region inside language from appearing twice:
    // "zh-Hant-TW" with region "TW" gives "zh-Hant-TW".
    return languageOf(language) + u'-' + region;
}

icu::Locale FormatLocale::icuLocale() const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier().toStdString(), status);
    if (U_FAILURE(status) || locale.isBogus())
        locale = icu::Locale("en", region.toLatin1().constData());
    // ICU calls do nothing on a failed status, so without this reset the fallback locale would
    // lose its calendar.
    status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", calendar.toLatin1().constData(), status);
    return locale;
}

QLocale FormatLocale::qlocale() const
{
    return QLocale(identifier());
}

int FormatLocale::resolvedFirstWeekday() const
{
    // A stored day outside 1–7 is treated as absent.
    if (firstWeekday && *firstWeekday >= 1 && *firstWeekday <= 7)
        return *firstWeekday;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale(), status));
    return U_SUCCESS(status) ? int(calendar->getFirstDayOfWeek(status)) : 1;
}

HostLocale::Measurement FormatLocale::resolvedMeasurement() const
{
    if (measurement)
        return *measurement;
    UErrorCode status = U_ZERO_ERROR;
    switch (ulocdata_getMeasurementSystem(icuLocale().getName(), &status)) {
    case UMS_US:
        return HostLocale::Measurement::us;
    case UMS_UK:
        return HostLocale::Measurement::uk;
    default:
        return HostLocale::Measurement::metric;
    }
}

bool FormatLocale::resolvedUses24Hour() const
{
    if (uses24Hour)
        return *uses24Hour;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(), status));
    if (U_FAILURE(status))
        return false;
    const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
    // The 0–23 and 1–24 cycles count as 24-hour; a failure means 12-hour.
    return U_SUCCESS(status) && (cycle == UDAT_HOUR_CYCLE_23 || cycle == UDAT_HOUR_CYCLE_24);
}

QString FormatLocale::currencyCode() const
{
    UErrorCode status = U_ZERO_ERROR;
    // Room for a three-letter code and its terminator.
    UChar code[4] = {};
    const int32_t length = ucurr_forLocale(icuLocale().getName(), code, 4, &status);
    const QString currency = QString(reinterpret_cast<const QChar *>(code), length);
    // ICU answers "XXX", the code for no currency, for regions such as Antarctica.
    if (U_FAILURE(status) || length != 3 || currency == QLatin1String("XXX"))
        return QStringLiteral("USD");
    return currency;
}
