#pragma once

#include "Core/Regional/HostLocale.h"

#include <QLocale>
#include <QString>

#include <optional>

#include <unicode/utypes.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// The locale in which dates and numbers are written: a language with its region, calendar and the
// overrides the user chose. An absent override means the region's own convention.
struct FormatLocale
{
    // Language with its script, when the identifier named one ("zh-Hant").
    QString language = QStringLiteral("en");
    QString region = QStringLiteral("US");
    // An ICU calendar type ("gregorian", "roc").
    QString calendar = QStringLiteral("gregorian");
    // 1 = Sunday … 7 = Saturday.
    std::optional<int> firstWeekday;
    std::optional<HostLocale::Measurement> measurement;
    std::optional<bool> uses24Hour;

    bool operator==(const FormatLocale &) const = default;

    // The language and script of a language tag ("zh-Hant-TW" gives "zh-Hant"); "en" when the tag
    // names no language.
    static QString languageOf(const QString &tag);
    // ICU's calendar type for a stored calendar text; they differ only for "republicOfChina".
    static QString calendarType(const QString &identifier);

    // The host's current locale with all of its own settings.
    static FormatLocale host(const HostLocale::Snapshot &snapshot);
    static FormatLocale host() { return host(HostLocale::current()); }

    // "zh-Hant-TW"
    QString identifier() const;
    // With the calendar as a keyword, so that ICU's patterns and names follow it.
    icu::Locale icuLocale() const;
    QLocale qlocale() const;

    int resolvedFirstWeekday() const;
    HostLocale::Measurement resolvedMeasurement() const;
    bool resolvedUses24Hour() const;
    // The region's currency, "USD" when the region has none.
    QString currencyCode() const;
};
