/*
 * Finds the place, fetches its forecast and publishes it as properties. refresh() starts a round
 * that waits for a location fix, or turns to the IP lookup when location is denied, fails or takes
 * too long. Either way load() gets coordinates, and publish() reads the whole reply before it
 * changes a field. m_locating marks the wait for a fix, m_usedIP limits a round to one IP lookup,
 * and a loading state keeps refresh() from starting a second round.
 */
#include "Model/Weather/WeatherModel.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Platform/Location/LocationSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Reading a reply: every member the forecast needs must be there with its type, or the whole
// reply is unreadable.
struct Reader
{
    // Only ever goes from true to false, so a caller can read everything and check once at the
    // end. Values read after a failure are mere placeholders.
    bool ok = true;

    double number(const QJsonValue &value)
    {
        if (!value.isDouble()) {
            ok = false;
            return 0;
        }
        return value.toDouble();
    }

    int integer(const QJsonValue &value)
    {
        const double n = number(value);
        // 3.0 passes and 3.5 fails. The bound of 1e9 fits a 32-bit int, which keeps the cast below
        // defined.
        if (!ok || n != std::trunc(n) || std::fabs(n) > 1e9) {
            ok = false;
            return 0;
        }
        return int(n);
    }

    QJsonArray array(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray())
            ok = false;
        // Gives an empty array for any other type, so the loops over it simply do nothing.
        return value.toArray();
    }

    QList<double> numbers(const QJsonObject &object, const char *key)
    {
        QList<double> result;
        for (const QJsonValue &value : array(object, key))
            result.append(number(value));
        return result;
    }

    QList<int> integers(const QJsonObject &object, const char *key)
    {
        QList<int> result;
        for (const QJsonValue &value : array(object, key))
            result.append(integer(value));
        return result;
    }

    // Unix seconds a date can hold: QDateTime keeps milliseconds in 64 bits.
    QList<qint64> times(const QJsonObject &object, const char *key)
    {
        constexpr double limit = double(std::numeric_limits<qint64>::max() / 1000);
        QList<qint64> result;
        for (const QJsonValue &value : array(object, key)) {
            const double seconds = number(value);
            // Strictly below the limit, so that seconds times 1000 still fits 64 bits. The negated
            // form also turns away a NaN. A fraction is not an error here: the cast drops it.
            if (!(std::fabs(seconds) < limit))
                ok = false;
            result.append(ok ? qint64(seconds) : 0);
        }
        return result;
    }
};

// One row covers the codes from first to last, both included.
struct SymbolRow
{
    int first;
    int last;
    const char *day;
    const char *night;
    const char *name;
};

// The ranges don't overlap, so their order doesn't matter. They leave gaps, such as 4 to 44 and 58
// to 60, and a code inside a range matches even if no service sends it.
constexpr SymbolRow kCodes[] = {
    {0, 0, "sun.max.fill", "moon.stars.fill", textKey("Clear")},
    {1, 1, "cloud.sun.fill", "cloud.moon.fill", textKey("Mostly Clear")},
    {2, 2, "cloud.sun.fill", "cloud.moon.fill", textKey("Partly Cloudy")},
    {3, 3, "cloud.fill", "cloud.fill", textKey("Cloudy")},
    {45, 45, "cloud.fog.fill", "cloud.fog.fill", textKey("Foggy")},
    {48, 48, "cloud.fog.fill", "cloud.fog.fill", textKey("Foggy")},
    {51, 57, "cloud.drizzle.fill", "cloud.drizzle.fill", textKey("Drizzle")},
    {61, 67, "cloud.rain.fill", "cloud.rain.fill", textKey("Rain")},
    {71, 77, "cloud.snow.fill", "cloud.snow.fill", textKey("Snow")},
    {80, 82, "cloud.rain.fill", "cloud.rain.fill", textKey("Showers")},
    {85, 86, "cloud.snow.fill", "cloud.snow.fill", textKey("Snow Showers")},
    {95, 99, "cloud.bolt.rain.fill", "cloud.bolt.rain.fill", textKey("Thunderstorms")},
};

// Null for a code in no row; symbol() and name() then both fall back to cloudy.
const SymbolRow *rowFor(int code)
{
    for (const SymbolRow &row : kCodes) {
        if (code >= row.first && code <= row.last)
            return &row;
    }
    return nullptr;
}

} // namespace

WeatherModel::WeatherModel(LocationSource &location, Clock &clock, const WeatherEndpoints &endpoints, QObject *parent)
    : QObject(parent)
    , m_location(location)
    , m_clock(clock)
    , m_endpoints(endpoints)
    , m_network(new QNetworkAccessManager(this))
{
    // The source is used by reference, so it must outlive the model's use of it. Its answers
    // arrive only through these two signals.
    connect(&m_location, &LocationSource::located, this, &WeatherModel::located);
    connect(&m_location, &LocationSource::failed, this, &WeatherModel::locationFailed);
}

WeatherModel::~WeatherModel() = default;

QString WeatherModel::symbol(int code, bool day)
{
    const SymbolRow *row = rowFor(code);
    if (!row)
        return QStringLiteral("cloud.fill");
    return QString::fromLatin1(day ? row->day : row->night);
}

QString WeatherModel::name(int code)
{
    const SymbolRow *row = rowFor(code);
    return QString::fromLatin1(row ? row->name : textKey("Cloudy"));
}

// Rounds to two decimals and keeps at least one: 52.5163 gives "52.52", 13 gives "13.0", and
// -0.004 gives "0.0".
QString WeatherModel::coordinateText(double value)
{
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0)
        rounded = 0; // no "-0.0"
    QString text = QString::number(rounded, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// The fields asked for are the ones publish() reads, so change both together. setQuery replaces
// any query the base already had.
QUrl WeatherModel::forecastUrl(const QUrl &base, double latitude, double longitude)
{
    QUrl url = base;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), coordinateText(latitude));
    query.addQueryItem(QStringLiteral("longitude"), coordinateText(longitude));
    query.addQueryItem(QStringLiteral("current"), QStringLiteral("temperature_2m,weather_code,is_day"));
    query.addQueryItem(QStringLiteral("hourly"), QStringLiteral("temperature_2m,weather_code,is_day"));
    query.addQueryItem(QStringLiteral("daily"), QStringLiteral("temperature_2m_max,temperature_2m_min"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    // The second day keeps six hours available late in the evening: at 22:30 the first day has
    // only 22:00 and 23:00 left.
    query.addQueryItem(QStringLiteral("forecast_days"), QStringLiteral("2"));
    // Asks for times as numbers; Reader::times rejects date strings.
    query.addQueryItem(QStringLiteral("timeformat"), QStringLiteral("unixtime"));
    url.setQuery(query);
    return url;
}

QVariantList WeatherModel::hourList() const
{
    QVariantList list;
    for (const Hour &hour : m_hours) {
        list.append(QVariantMap{{QStringLiteral("time"), hour.time},
                                {QStringLiteral("temp"), hour.temp},
                                {QStringLiteral("code"), hour.code},
                                {QStringLiteral("isDay"), hour.isDay}});
    }
    return list;
}

void WeatherModel::refresh()
{
    // Counts from the last forecast published, so a failed round can be repeated at once. Uptime
    // is used because a change of the wall clock must not stretch or cut the wait.
    if (m_updatedMs && m_clock.uptimeMs() - *m_updatedMs <= throttleMs)
        return;
    if (m_state == State::loading)
        return;
    m_usedIP = false;
    setState(State::loading);
    // With location denied there is no fix to wait for, so the watchdog is left out.
    if (m_location.authorization() == LocationSource::Authorization::denied) {
        m_locating = false;
        useIPLocation();
        return;
    }
    // The watchdog times the wait for a fix alone: once a place is known, the lookups that
    // follow keep their own time-outs.
    m_locating = true;
    m_watchdog.cancel();
    m_watchdog = m_clock.after(locationTimeoutMs, this, [this] {
        if (m_locating && m_state == State::loading)
            useIPLocation();
    });
    // When authorization is neither granted nor denied, nothing is requested here; the round then
    // goes on with a fix from elsewhere or with the watchdog.
    if (m_location.authorization() == LocationSource::Authorization::authorized)
        m_location.requestLocation();
}

// Takes a fix in any state, even once the IP lookup has begun. It carries no place name, hence the
// empty string.
void WeatherModel::located(double latitude, double longitude)
{
    m_locating = false;
    m_watchdog.cancel();
    load(latitude, longitude, QString());
}

void WeatherModel::locationFailed()
{
    // A failure counts only while the fix is awaited; after the watchdog has moved on, it must not
    // end the lookup under way.
    if (m_state == State::loading && m_locating) {
        m_watchdog.cancel();
        useIPLocation();
    }
}

void WeatherModel::useIPLocation()
{
    m_locating = false;
    // The lookup was already tried in this round, so there is no other source left. Only refresh()
    // clears the flag.
    if (m_usedIP) {
        if (m_state == State::loading)
            setState(State::noLocation);
        return;
    }
    m_usedIP = true;
    if (!m_endpoints.geo.isValid()) {
        setState(State::noLocation);
        return;
    }
    get(m_endpoints.geo, geoTimeoutMs, [this](std::optional<QByteArray> body) {
        // No body, broken JSON and JSON that isn't an object all end as an empty object, whose
        // missing coordinates lead to noLocation below.
        const QJsonObject geo = body ? QJsonDocument::fromJson(*body).object() : QJsonObject();
        const QJsonValue latitude = geo.value(QLatin1String("latitude"));
        const QJsonValue longitude = geo.value(QLatin1String("longitude"));
        if (!latitude.isDouble() || !longitude.isDouble() || std::fabs(latitude.toDouble()) > 90
            || std::fabs(longitude.toDouble()) > 180) {
            setState(State::noLocation);
            return;
        }
        // A missing city reads as an empty string, which load() takes as no name.
        load(latitude.toDouble(), longitude.toDouble(), geo.value(QLatin1String("city")).toString());
    });
}

void WeatherModel::load(double latitude, double longitude, const QString &place)
{
    get(forecastUrl(m_endpoints.forecast, latitude, longitude), forecastTimeoutMs,
        [this, place](std::optional<QByteArray> body) {
        // publish() sets the ready state itself, so only failure is handled here. The place below
        // is set in both cases.
        if (!body || !publish(*body))
            setState(State::failed);
        // There is no reverse geocoder on this host: without a name from the IP lookup the place
        // stays as it was.
        if (!place.isEmpty())
            setPlace(place);
    });
}

// Returns false before any field is touched, so an unreadable reply leaves the previous forecast
// standing.
bool WeatherModel::publish(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonObject reply = QJsonDocument::fromJson(body, &error).object();
    if (error.error != QJsonParseError::NoError)
        return false;
    Reader read;
    // A missing or mistyped section becomes an empty object here, and the reads below then clear
    // read.ok.
    const QJsonObject current = reply.value(QLatin1String("current")).toObject();
    const QJsonObject hourly = reply.value(QLatin1String("hourly")).toObject();
    const QJsonObject daily = reply.value(QLatin1String("daily")).toObject();
    const double temp = read.number(current.value(QLatin1String("temperature_2m")));
    const int code = read.integer(current.value(QLatin1String("weather_code")));
    const int isDay = read.integer(current.value(QLatin1String("is_day")));
    const QList<qint64> times = read.times(hourly, "time");
    const QList<double> temps = read.numbers(hourly, "temperature_2m");
    const QList<int> codes = read.integers(hourly, "weather_code");
    const QList<int> days = read.integers(hourly, "is_day");
    const QList<double> highs = read.numbers(daily, "temperature_2m_max");
    const QList<double> lows = read.numbers(daily, "temperature_2m_min");
    if (!read.ok)
        return false;

    // Pairs each field with its own change signal, sent only when assignChanged reports a new
    // value.
    auto assign = [](auto &field, auto value, void (WeatherModel::*changed)(), WeatherModel *self) {
        if (!assignChanged(field, value))
            return;
        Q_EMIT(self->*changed)();
    };
    assign(m_temp, temp, &WeatherModel::tempChanged, this);
    assign(m_code, code, &WeatherModel::codeChanged, this);
    assign(m_isDay, isDay == 1, &WeatherModel::isDayChanged, this);
    // An empty daily list is no error: the current temperature then stands for both low and high.
    assign(m_low, lows.isEmpty() ? temp : lows.first(), &WeatherModel::lowChanged, this);
    assign(m_high, highs.isEmpty() ? temp : highs.first(), &WeatherModel::highChanged, this);

    // The hour under way first; the arrays are cut at the shortest, should they differ.
    const qint64 now = m_clock.now().toSecsSinceEpoch();
    const qsizetype usable = std::min({times.size(), temps.size(), codes.size(), days.size()});
    QList<Hour> hours;
    for (qsizetype i = 0; i < usable && hours.size() < 6; ++i) {
        // An hour counts as under way until 3600 seconds after its start. At 14:30 the 14:00 entry
        // stays and 13:00 goes; at 14:00 sharp 13:00 goes too. At most six are kept.
        if (times[i] > now - 3600)
            hours.append({QDateTime::fromSecsSinceEpoch(times[i]), temps[i], codes[i], days[i] == 1});
    }
    m_hours = hours;
    Q_EMIT hoursChanged();
    // Stamped only on success, which is what starts the throttle in refresh().
    m_updatedMs = m_clock.uptimeMs();
    setState(State::ready);
    return true;
}

// Calls body at most once, with the bytes or with nullopt for a time-out, an oversized reply or a
// broken transfer.
void WeatherModel::get(const QUrl &url, qint64 timeoutMs, Body body)
{
    QNetworkRequest request(url);
    QNetworkReply *reply = m_network->get(request);
    // Shared because finish is copied into three handlers, and whichever comes first must disarm
    // the others.
    auto answer = std::make_shared<Body>(std::move(body));
    auto finish = [answer](std::optional<QByteArray> result) {
        if (!*answer)
            return;
        // Emptied before the call, so a finish that comes in during or after it returns at the
        // check above.
        const Body once = std::exchange(*answer, nullptr);
        once(std::move(result));
    };
    Scheduled timeout = m_clock.after(timeoutMs, reply, [reply, finish] {
        // Answers first, then aborts. The abort makes the reply finish, and that handler still
        // frees it while its own answer is ignored.
        finish(std::nullopt);
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, finish](qint64 received, qint64) {
        // received is the running total, so a large reply is stopped while it is still arriving.
        if (received > maxReplyBytes) {
            finish(std::nullopt);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, finish, timeout]() mutable {
        timeout.cancel();
        reply->deleteLater();
        // The status code does not count, only a body that reads; a broken transfer is no body.
        if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied) {
            finish(std::nullopt);
            return;
        }
        finish(reply->readAll());
    });
}

void WeatherModel::setState(State state)
{
    if (assignChanged(m_state, state))
        Q_EMIT stateChanged();
}

void WeatherModel::setPlace(const QString &place)
{
    if (assignChanged(m_place, place))
        Q_EMIT placeChanged();
}

#include "moc_WeatherModel.cpp"
