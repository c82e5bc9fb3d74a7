/*
 * Names the day an entry belongs to, comparing local calendar dates with the caller's today. Older
 * days go through an ICU formatter built once per object; if ICU fails, an ISO date stands in.
 */
#include "Apps/Explorer/History/HistoryDays.h"

#include "Core/Localization/Localization.h"
#include "Core/Regional/IcuText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

HistoryDays::HistoryDays(const FormatLocale &locale)
    : m_locale(locale)
{
    // Made once: a pattern generator costs far more than formatting a date.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = locale.icuLocale();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return;
    // The skeleton only lists the wanted fields; ICU picks their order and punctuation for the
    // locale.
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(QStringLiteral("EEEEdMMMM")), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_SUCCESS(status))
        m_format = std::move(format);
}

// Defined here, where ICU's headers complete the formatter type that the header only
// forward-declares.
HistoryDays::~HistoryDays() = default;

QString HistoryDays::label(const QDateTime &date, const QDate &today) const
{
    const QDate day = date.toLocalTime().date();
    if (day == today)
        return textKey(QStringLiteral("Today"));
    if (day == today.addDays(-1))
        return textKey(QStringLiteral("Yesterday"));
    if (!m_format)
        return day.toString(Qt::ISODate);
    icu::UnicodeString text;
    m_format->format(UDate(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}
