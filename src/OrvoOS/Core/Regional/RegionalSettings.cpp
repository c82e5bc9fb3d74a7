/*
 * Turns the settings record into a JSON object or compact bytes, and reads it back. Writing goes
 * through toJson, which encoded serializes; reading goes through decoded, which parses the bytes
 * and hands the object to fromJson. Both directions take the spelling of the enum choices from
 * rawValue, so what is written can be recognized again. Reading is all or nothing: one present
 * value of the wrong kind rejects the whole record, and no partly filled one is returned.
 */
#include "Core/Regional/RegionalSettings.h"

#include "Core/Regional/HostLocale.h"

#include <QJsonArray>
#include <QJsonDocument>

QString RegionalSettings::rawValue(Temperature temperature)
{
    return temperature == Temperature::fahrenheit ? QStringLiteral("fahrenheit") : QStringLiteral("celsius");
}

QString RegionalSettings::rawValue(MeasurementChoice measurement)
{
    switch (measurement) {
    case MeasurementChoice::metric:
        return QStringLiteral("metric");
    case MeasurementChoice::us:
        return QStringLiteral("us");
    case MeasurementChoice::uk:
        return QStringLiteral("uk");
    }
    // Reached only for a value outside the enumerators; the null string matches none of the names
    // above.
    return {};
}

std::optional<RegionalSettings::Temperature> RegionalSettings::temperatureFromRaw(const QString &raw)
{
    // The reverse lookup compares with rawValue's own output, so each spelling stands in one
    // place. The match is exact: "Celsius" finds nothing.
    for (const Temperature t : {Temperature::celsius, Temperature::fahrenheit}) {
        if (rawValue(t) == raw)
            return t;
    }
    return std::nullopt;
}

std::optional<RegionalSettings::MeasurementChoice> RegionalSettings::measurementFromRaw(const QString &raw)
{
    // A new enumerator must be added to this list as well as to rawValue, or its stored name would
    // be rejected on reading.
    for (const MeasurementChoice m : {MeasurementChoice::metric, MeasurementChoice::us, MeasurementChoice::uk}) {
        if (rawValue(m) == raw)
            return m;
    }
    return std::nullopt;
}

QJsonObject RegionalSettings::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("languages"), QJsonArray::fromStringList(languages));
    if (region)
        object.insert(QStringLiteral("region"), *region);
    if (calendar)
        object.insert(QStringLiteral("calendar"), *calendar);
    if (temperature)
        object.insert(QStringLiteral("temperature"), rawValue(*temperature));
    if (measurement)
        object.insert(QStringLiteral("measurement"), rawValue(*measurement));
    if (firstWeekday)
        object.insert(QStringLiteral("firstWeekday"), *firstWeekday);
    if (dateFormat)
        object.insert(QStringLiteral("dateFormat"), *dateFormat);
    if (numberSeparators)
        object.insert(QStringLiteral("numberSeparators"), QJsonArray::fromStringList(*numberSeparators));
    if (use24Hour)
        object.insert(QStringLiteral("use24Hour"), *use24Hour);
    return object;
}

QByteArray RegionalSettings::encoded() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

namespace {

// An empty array gives an empty list, which is a success; one entry that isn't a string fails the
// whole list.
std::optional<QStringList> stringList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isString())
            return std::nullopt;
        list.append(entry.toString());
    }
    return list;
}

// JSON has one number type; an integer field accepts only numbers without a fraction that fit.
std::optional<int> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

// A null counts as no choice, as an optional encoded by another writer may come out that way.
bool isAbsent(const QJsonValue &value)
{
    // QJsonObject::value gives an undefined value for a missing key, so missing and null keys end
    // up the same.
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<RegionalSettings> RegionalSettings::fromJson(const QJsonObject &object)
{
    RegionalSettings settings;
    // Unlike the optional keys, a null here fails too, since null is not an array.
    const auto languages = stringList(object.value(QStringLiteral("languages")));
    if (!languages)
        return std::nullopt;
    settings.languages = *languages;

    // Each optional key: absent leaves the choice unset, present with a wrong type fails the whole.
    bool ok = true;
    // Leaves the field untouched when the key is absent, and records a wrong type in ok so that
    // the remaining keys can be read in the same way.
    const auto text = [&](const char *key, std::optional<QString> &field) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (value.isString())
            field = value.toString();
        else
            ok = false;
    };
    text("region", settings.region);
    text("calendar", settings.calendar);
    text("dateFormat", settings.dateFormat);

    std::optional<QString> raw;
    text("temperature", raw);
    // The assignment inside the condition stores the parsed choice and tests it at once: "kelvin"
    // leaves the field unset and clears ok.
    if (raw && !(settings.temperature = temperatureFromRaw(*raw)))
        ok = false;
    // Needed because text() does not clear its target: with "temperature" at "celsius" and no
    // "measurement", the old text would be looked up as a measurement and fail the record.
    raw.reset();
    text("measurement", raw);
    if (raw && !(settings.measurement = measurementFromRaw(*raw)))
        ok = false;

    if (const QJsonValue value = object.value(QStringLiteral("firstWeekday")); !isAbsent(value)) {
        // Only the type is checked, not the range: 9 is kept as it is, while "1" as a string
        // fails.
        settings.firstWeekday = integer(value);
        ok = ok && settings.firstWeekday.has_value();
    }
    if (const QJsonValue value = object.value(QStringLiteral("numberSeparators")); !isAbsent(value)) {
        // The number of separators isn't checked here, so a list of three is kept.
        settings.numberSeparators = stringList(value);
        ok = ok && settings.numberSeparators.has_value();
    }
    if (const QJsonValue value = object.value(QStringLiteral("use24Hour")); !isAbsent(value)) {
        if (value.isBool())
            settings.use24Hour = value.toBool();
        else
            ok = false;
    }
    if (!ok)
        return std::nullopt;
    return settings;
}

std::optional<RegionalSettings> RegionalSettings::decoded(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty or malformed bytes fail as parse errors; valid JSON with an array at the top fails the
    // second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

bool RegionalSettings::macUses24Hour()
{
    return HostLocale::uses24Hour();
}
