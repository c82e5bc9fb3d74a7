#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <unicode/utypes.h>

U_NAMESPACE_BEGIN
class Calendar;
class SimpleDateFormat;
U_NAMESPACE_END

// The user's language and format choices, stored as JSON under the preference "regional". Every
// choice but the language list is optional: an absent one means the host's setting or the chosen
// region's convention applies.
struct RegionalSettings
{
    enum class Temperature { celsius, fahrenheit };
    enum class MeasurementChoice { metric, us, uk };

    // Preferred interface languages, most preferred first ("en-GB", "zh-Hant").
    QStringList languages;
    std::optional<QString> region;
    // One of the texts of calendars().
    std::optional<QString> calendar;
    std::optional<Temperature> temperature;
    std::optional<MeasurementChoice> measurement;
    // 1 = Sunday … 7 = Saturday; other numbers mean nothing and are ignored.
    std::optional<int> firstWeekday;
    // A short-date pattern in Unicode date-field syntax, such as "dd/MM/y".
    std::optional<QString> dateFormat;
    // Grouping separator, then decimal separator; any other count is ignored.
    std::optional<QStringList> numberSeparators;
    std::optional<bool> use24Hour;

    bool operator==(const RegionalSettings &) const = default;

    static QString rawValue(Temperature temperature);
    static QString rawValue(MeasurementChoice measurement);
    static std::optional<Temperature> temperatureFromRaw(const QString &raw);
    static std::optional<MeasurementChoice> measurementFromRaw(const QString &raw);

    // "languages" is always written; every other key only when its choice is present.
    QJsonObject toJson() const;
    QByteArray encoded() const;
    // Absent when "languages" is missing or not texts, or a present key has the wrong type or an
    // unknown raw value: the caller then keeps its default record.
    static std::optional<RegionalSettings> fromJson(const QJsonObject &object);
    static std::optional<RegionalSettings> decoded(const QByteArray &data);

    // Whether the host locale writes times on a 24-hour clock.
    static bool macUses24Hour();

    // The calendars offered, as stored in `calendar`.
    static const QStringList &calendars();
    // The separator pairs offered: grouping, then decimal.
    static const QList<QStringList> &numberFormats();
    // 19 August 2026, 14:51:42 local time, for previews.
    static QDateTime sampleDate();

    // The choices laid over the host's locale. Nothing is cached: every formatter composes afresh.
    FormatLocale locale() const;
    FormatLocale locale(const HostLocale::Snapshot &host) const;
    std::unique_ptr<icu::Calendar> calendarValue() const;
    Temperature temperatureUnit() const;

    QString longDateTime(const QDateTime &date) const;
    QString time(const QDateTime &date, bool seconds) const;
    QString shortDate(const QDateTime &date) const;
    QString menuBarClock(const QDateTime &date) const;
    // The hour alone: "3 PM" on a 12-hour clock, "15" on a 24-hour one.
    QString hour(const QDateTime &date) const;
    // The month's full name as it stands alone ("December").
    QString monthName(const QDateTime &date) const;
    QString currency(double amount) const;
    QString number(double value, int maxFractionDigits) const;
    // `celsius` in the unit to show, with its symbol. (The field `temperature` holds the name.)
    QString temperatureText(double celsius) const;
};

// shortDate(date) and time(date, false) joined by a space, for many dates: ICU's patterns and
// formatters are built once, for the settings over the host's locale and time zone as they are now.
class ShortDateTimeFormat
{
public:
    explicit ShortDateTimeFormat(const RegionalSettings &settings);
    ~ShortDateTimeFormat();

    QString text(const QDateTime &date) const;

private:
    std::unique_ptr<icu::SimpleDateFormat> m_chosenDate;
    std::unique_ptr<icu::SimpleDateFormat> m_date;
    std::unique_ptr<icu::SimpleDateFormat> m_time;
};
