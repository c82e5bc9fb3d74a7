#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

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
};
