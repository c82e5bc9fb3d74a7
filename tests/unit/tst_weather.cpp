/*
 * Runs the weather model against a local HTTP server, a fake location source and a manual clock. A
 * refresh asks for a location fix, or the IP lookup where no fix can be had, and the coordinates
 * then go into a forecast request whose reply is published. Each test sets the server's answers,
 * refreshes, emits a fix if it wants one, and waits for the resulting state. Replies arrive
 * through the event loop and are awaited, whereas throttling and timeouts follow the clock and
 * happen only when a test advances it.
 */
#include "Model/Weather/WeatherModel.h"

#include "LocationSourceFake.h"
#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>


namespace {

const QString kForecast = QStringLiteral("/v1/forecast");
const QString kGeo = QStringLiteral("/api/geo");

// A reply of the forecast service's shape: 48 hours from the start of the clock's day.
QJsonObject forecast(const QDateTime &now, double temp = 21.4)
{
    // Hour h of the reply starts h hours after local midnight and has temperature 10 + h, so a
    // test can tell from a temperature which hour was taken: 19.0 is 09:00.
    const qint64 midnight = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
    QJsonArray times, temps, codes, days;
    for (int h = 0; h < 48; ++h) {
        times.append(double(midnight + h * 3600));
        temps.append(10.0 + h);
        codes.append(h % 4);
        // Daylight runs from 06:00 up to but not including 21:00, on both days.
        days.append(h % 24 >= 6 && h % 24 < 21 ? 1 : 0);
    }
    // The daily arrays hold a second value that differs from the first, so taking the wrong day
    // shows. Members the tests never read, such as generationtime_ms, must not disturb the
    // parsing.
    return QJsonObject{
        {"latitude", 52.52}, {"generationtime_ms", 0.05},
        {"current", QJsonObject{{"time", double(now.toSecsSinceEpoch())}, {"temperature_2m", temp}, {"weather_code", 61}, {"is_day", 1}}},
        {"hourly", QJsonObject{{"time", times}, {"temperature_2m", temps}, {"weather_code", codes}, {"is_day", days}}},
        {"daily", QJsonObject{{"time", QJsonArray{double(midnight)}}, {"temperature_2m_max", QJsonArray{24.5, 22.0}},
                              {"temperature_2m_min", QJsonArray{12.5, 11.0}}}},
    };
}

// The compact form has no spaces and QJsonObject writes its keys sorted. The bad-forecast rows
// rely on both when they replace exact pieces of this text.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class WeatherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void codeSymbolsAndNames_data();
    void codeSymbolsAndNames();
    void coordinatesInTheRequest_data();
    void coordinatesInTheRequest();
    void publishesAForecastForTheFix();
    void refreshIsThrottledAndNotRepeatedWhileLoading();
    void deniedLocationAsksTheIPLookupAtOnce();
    void emptyDailyAndUnevenHourly();
    void badForecastFails_data();
    void badForecastFails();
    void badGeoIsNoLocation_data();
    void badGeoIsNoLocation();
    void slowForecastAfterAFixStartsNoLookup();
    void noFixInTimeFallsBackToTheIPLookup();

private:
    void waitForState(WeatherModel::State state);

    // The model is built on the other three, so it is created last and let go first.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<LocationSourceFake> m_location;
    std::unique_ptr<WeatherModel> m_weather;
};

void WeatherTest::init()
{
    // Every test gets fresh objects, so request counts start at zero and nothing published carries
    // over.
    m_clock = std::make_unique<ManualClock>();
    m_server = std::make_unique<LoopbackHttpServer>();
    m_location = std::make_unique<LocationSourceFake>();
    m_weather = std::make_unique<WeatherModel>(*m_location, *m_clock,
                                               WeatherEndpoints{m_server->url(kForecast), m_server->url(kGeo)});
    // The default answers are a good forecast and a lookup that finds Berlin. A test overrides
    // only the one it is about, before the request that should see it.
    m_server->answer(kForecast, {200, json(forecast(m_clock->now()))});
    m_server->answer(kGeo, {200, R"({"city":"Berlin","latitude":52.52,"longitude":13.405})"});
}

void WeatherTest::cleanup()
{
    // The model goes first, while the server, location source and clock it was built on still
    // exist.
    m_weather.reset();
    m_location.reset();
    m_server.reset();
    m_clock.reset();
}

void WeatherTest::waitForState(WeatherModel::State state)
{
    // Runs the event loop while it polls, which is what lets replies from the server come in.
    QTRY_COMPARE(m_weather->state(), state);
}

void WeatherTest::codeSymbolsAndNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("day");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("name");
    // Only the symbol depends on day or night, and only for some codes: 0 and 2 have a night form,
    // 3 does not. The name is the same around the clock.
    QTest::newRow("clear day") << 0 << true << "sun.max.fill" << "Clear";
    QTest::newRow("clear night") << 0 << false << "moon.stars.fill" << "Clear";
    QTest::newRow("partly cloudy night") << 2 << false << "cloud.moon.fill" << "Partly Cloudy";
    QTest::newRow("cloudy night keeps its symbol") << 3 << false << "cloud.fill" << "Cloudy";
    QTest::newRow("fog") << 48 << true << "cloud.fog.fill" << "Foggy";
    QTest::newRow("drizzle") << 57 << false << "cloud.drizzle.fill" << "Drizzle";
    QTest::newRow("rain") << 61 << true << "cloud.rain.fill" << "Rain";
    QTest::newRow("snow") << 77 << true << "cloud.snow.fill" << "Snow";
    QTest::newRow("showers") << 82 << true << "cloud.rain.fill" << "Showers";
    QTest::newRow("snow showers") << 86 << true << "cloud.snow.fill" << "Snow Showers";
    QTest::newRow("thunder") << 95 << true << "cloud.bolt.rain.fill" << "Thunderstorms";
    // Codes between the known groups, and negative ones, fall back to the plain cloud instead of
    // joining a neighbouring group.
    QTest::newRow("gap 68") << 68 << true << "cloud.fill" << "Cloudy";
    QTest::newRow("gap 79") << 79 << true << "cloud.fill" << "Cloudy";
    QTest::newRow("gap 83") << 83 << true << "cloud.fill" << "Cloudy";
    QTest::newRow("negative") << -1 << true << "cloud.fill" << "Cloudy";
}

void WeatherTest::codeSymbolsAndNames()
{
    QFETCH(int, code);
    QFETCH(bool, day);
    QFETCH(QString, symbol);
    QFETCH(QString, name);
    QCOMPARE(WeatherModel::symbol(code, day), symbol);
    QCOMPARE(WeatherModel::name(code), name);
}

void WeatherTest::coordinatesInTheRequest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounded to two decimals") << 48.8566 << "48.86";
    // At most two decimals are written but at least one, so 40 becomes "40.0" and 52.52 stays as
    // it is.
    QTest::newRow("whole number") << 40.0 << "40.0";
    QTest::newRow("negative") << -0.1278 << "-0.13";
    // Halves round away from zero on both sides: -33.865 gives "-33.87", just as the longitude
    // 13.405 below gives "13.41".
    QTest::newRow("half away from zero") << -33.865 << "-33.87";
    // Rounding -0.001 gives a negative zero, whose sign must not reach the request.
    QTest::newRow("no negative zero") << -0.001 << "0.0";
    QTest::newRow("already short") << 52.52 << "52.52";
}

void WeatherTest::coordinatesInTheRequest()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(WeatherModel::coordinateText(value), text);
    // Only the address is built and nothing is sent, so the host need not exist.
    const QUrlQuery query(WeatherModel::forecastUrl(QUrl(QStringLiteral("https://forecast.test/v1/forecast")), value, 13.405));
    QCOMPARE(query.queryItemValue(QStringLiteral("latitude")), text);
    QCOMPARE(query.queryItemValue(QStringLiteral("longitude")), QStringLiteral("13.41"));
    QCOMPARE(query.queryItemValue(QStringLiteral("current")), QStringLiteral("temperature_2m,weather_code,is_day"));
    QCOMPARE(query.queryItemValue(QStringLiteral("timeformat")), QStringLiteral("unixtime"));
}

void WeatherTest::publishesAForecastForTheFix()
{
    m_weather->refresh();
    // Loading starts within the call itself, before any fix or reply.
    QCOMPARE(m_weather->state(), WeatherModel::State::loading);
    QCOMPARE(m_location->requests(), 1);
    // Plays the part of the system delivering a fix. The forecast request follows from this
    // signal.
    Q_EMIT m_location->located(52.5200, 13.4050);
    waitForState(WeatherModel::State::ready);
    // With a fix in hand the IP lookup must not be asked at all.
    QCOMPARE(m_server->requestCount(kGeo), 0);
    QCOMPARE(m_weather->temp(), 21.4);
    QCOMPARE(m_weather->code(), 61);
    QVERIFY(m_weather->isDay());
    QCOMPARE(m_weather->low(), 12.5);
    QCOMPARE(m_weather->high(), 24.5);
    // The clock stands at 09:41: the hour under way first, six hours in all.
    QCOMPARE(m_weather->hours().size(), 6);
    QCOMPARE(m_weather->hours().first().time.time(), QTime(9, 0));
    // Entry 9 of the reply, 10 + 9. The eight earlier hours and midnight are past and left out.
    QCOMPARE(m_weather->hours().first().temp, 19.0);
    QCOMPARE(m_weather->hourList().size(), 6);
    // No reverse geocoder here: a fix names no place.
    QCOMPARE(m_weather->place(), QString());
}

void WeatherTest::refreshIsThrottledAndNotRepeatedWhileLoading()
{
    m_weather->refresh();
    // The first refresh is still loading, so this one must not ask for a second fix.
    m_weather->refresh();
    QCOMPARE(m_location->requests(), 1);
    Q_EMIT m_location->located(1, 2);
    waitForState(WeatherModel::State::ready);
    // Exactly the throttle time after the success is still too early; it has to be exceeded. That
    // is why other tests advance by throttleMs + 1.
    m_clock->advance(WeatherModel::throttleMs);
    m_weather->refresh();
    QCOMPARE(m_location->requests(), 1);
    m_clock->advance(1000);
    m_weather->refresh();
    QCOMPARE(m_location->requests(), 2);
}

void WeatherTest::deniedLocationAsksTheIPLookupAtOnce()
{
    m_location->setAuthorization(LocationSource::Authorization::denied);
    m_weather->refresh();
    waitForState(WeatherModel::State::ready);
    // When access is denied the location source is not even asked, so there is no timeout to wait
    // out.
    QCOMPARE(m_location->requests(), 0);
    QCOMPARE(m_weather->place(), QStringLiteral("Berlin"));
    // The last request is the forecast's, and it carries the coordinates the lookup returned,
    // rounded: 13.405 becomes 13.41.
    const QUrlQuery query(m_server->requests().last());
    QCOMPARE(query.queryItemValue(QStringLiteral("latitude")), QStringLiteral("52.52"));
    QCOMPARE(query.queryItemValue(QStringLiteral("longitude")), QStringLiteral("13.41"));

    // A later lookup without a city keeps the name it has.
    m_server->answer(kGeo, {200, R"({"city":"","latitude":48.8566,"longitude":2.3522})"});
    m_clock->advance(WeatherModel::throttleMs + 1);
    m_weather->refresh();
    // Awaiting the second forecast request first makes sure that the ready state seen next belongs
    // to this round, not to the one before.
    QTRY_COMPARE(m_server->requestCount(kForecast), 2);
    waitForState(WeatherModel::State::ready);
    QCOMPARE(m_weather->place(), QStringLiteral("Berlin"));
}

void WeatherTest::emptyDailyAndUnevenHourly()
{
    QJsonObject reply = forecast(m_clock->now(), 17.0);
    QJsonObject daily = reply.value("daily").toObject();
    // Without a minimum for the day, the low falls back to the current temperature, 17.0. The
    // maximum is still there and is used as usual.
    daily.insert("temperature_2m_min", QJsonArray());
    reply.insert("daily", daily);
    QJsonObject hourly = reply.value("hourly").toObject();
    QJsonArray codes;
    // Eleven codes cover hours 0 to 10, while the other arrays have 48 entries. The shortest array
    // sets the limit, so from 09:00 on only two hours are left.
    for (int h = 0; h < 11; ++h)
        codes.append(3);
    hourly.insert("weather_code", codes);
    reply.insert("hourly", hourly);
    m_server->answer(kForecast, {200, json(reply)});
    m_weather->refresh();
    Q_EMIT m_location->located(1, 2);
    waitForState(WeatherModel::State::ready);
    QCOMPARE(m_weather->low(), 17.0);
    QCOMPARE(m_weather->high(), 24.5);
    // Hours 9 and 10 are the only ones every array holds.
    QCOMPARE(m_weather->hours().size(), 2);
}

void WeatherTest::badForecastFails_data()
{
    QTest::addColumn<LoopbackHttpServer::Answer>("answer");
    QTest::addColumn<qint64>("waitMs");
    // The data function runs before init, so there is no m_clock to ask, and the time is written
    // out.
    const QByteArray good = json(forecast(QDateTime(QDate(2026, 6, 15), QTime(9, 41))));
    QByteArray mistyped = good;
    // Only the current block has a single number here; in the hourly block the same key is
    // followed by an array, so it is not touched.
    mistyped.replace("\"weather_code\":61", "\"weather_code\":\"61\"");
    QByteArray nullHour = good;
    nullHour.replace("\"temperature_2m\":[10", "\"temperature_2m\":[null");
    QByteArray missing = good;
    // With sorted keys, is_day stands right before temperature_2m. Renaming it leaves valid JSON
    // that lacks one required member.
    missing.replace("\"is_day\":1,\"temperature_2m\"", "\"is_dayy\":1,\"temperature_2m\"");
    QJsonObject farHour = forecast(QDateTime(QDate(2026, 6, 15), QTime(9, 41)));
    QJsonObject hourly = farHour.value("hourly").toObject();
    QJsonArray times = hourly.value("time").toArray();
    // A valid JSON number, but far too large for a 64-bit count of seconds. The hour is midnight,
    // which would not be shown at 09:41, and still the whole reply is refused.
    times[0] = 1e300;
    hourly["time"] = times;
    farHour["hourly"] = hourly;
    QTest::newRow("malformed") << LoopbackHttpServer::Answer{200, "{\"current\": {"} << qint64(0);
    QTest::newRow("hour beyond any date") << LoopbackHttpServer::Answer{200, json(farHour)} << qint64(0);
    QTest::newRow("truncated") << LoopbackHttpServer::Answer{200, good.left(good.size() / 2), 4096} << qint64(0);
    QTest::newRow("error page") << LoopbackHttpServer::Answer{500, "<html>Server error</html>"} << qint64(0);
    QTest::newRow("mistyped member") << LoopbackHttpServer::Answer{200, mistyped} << qint64(0);
    QTest::newRow("null in an array") << LoopbackHttpServer::Answer{200, nullHour} << qint64(0);
    QTest::newRow("missing member") << LoopbackHttpServer::Answer{200, missing} << qint64(0);
    QTest::newRow("not an object") << LoopbackHttpServer::Answer{200, "[1,2,3]"} << qint64(0);
    // Trailing spaces are legal JSON, so this reply would parse. Its size alone makes it fail.
    QTest::newRow("huge") << LoopbackHttpServer::Answer{200, good + QByteArray(3 * 1024 * 1024, ' ')} << qint64(0);
    // The last member holds the answer back, so nothing arrives until the clock passes the model's
    // own time limit.
    QTest::newRow("slow") << LoopbackHttpServer::Answer{200, good, 0, true} << WeatherModel::forecastTimeoutMs;
}

// A failure after a success keeps what was published.
void WeatherTest::badForecastFails()
{
    QFETCH(LoopbackHttpServer::Answer, answer);
    QFETCH(qint64, waitMs);
    m_weather->refresh();
    Q_EMIT m_location->located(1, 2);
    waitForState(WeatherModel::State::ready);
    // Kept from the good round, to compare with what is left after the failure.
    const QList<WeatherModel::Hour> hours = m_weather->hours();

    m_server->answer(kForecast, answer);
    m_clock->advance(WeatherModel::throttleMs + 1);
    m_weather->refresh();
    Q_EMIT m_location->located(1, 2);
    // The request has to be under way before the clock moves, or the advance would not count
    // against its time limit.
    QTRY_COMPARE(m_server->requestCount(kForecast), 2);
    m_clock->advance(waitMs);
    waitForState(WeatherModel::State::failed);
    QCOMPARE(m_weather->temp(), 21.4);
    QCOMPARE(m_weather->low(), 12.5);
    QCOMPARE(m_weather->hours().size(), hours.size());
    // The next refresh tries again: nothing was published.
    m_weather->refresh();
    // A failure does not start the throttle, so loading begins again although the clock has not
    // moved since.
    QCOMPARE(m_weather->state(), WeatherModel::State::loading);
}

void WeatherTest::badGeoIsNoLocation_data()
{
    QTest::addColumn<LoopbackHttpServer::Answer>("answer");
    QTest::addColumn<qint64>("waitMs");
    QTest::newRow("malformed") << LoopbackHttpServer::Answer{200, "{\"latitude\":"} << qint64(0);
    // A city and half a position are not enough; both coordinates are needed.
    QTest::newRow("no longitude") << LoopbackHttpServer::Answer{200, R"({"city":"X","latitude":1})"} << qint64(0);
    // Numbers written as text are refused, not converted.
    QTest::newRow("text coordinates") << LoopbackHttpServer::Answer{200, R"({"latitude":"1","longitude":"2"})"} << qint64(0);
    // Latitude ends at 90, so 91 is well-formed but no place.
    QTest::newRow("off the globe") << LoopbackHttpServer::Answer{200, R"({"latitude":91,"longitude":2})"} << qint64(0);
    QTest::newRow("truncated") << LoopbackHttpServer::Answer{200, R"({"latitude":1,)", 100} << qint64(0);
    QTest::newRow("huge") << LoopbackHttpServer::Answer{200, QByteArray(2 * 1024 * 1024, '[')} << qint64(0);
    QTest::newRow("slow") << LoopbackHttpServer::Answer{200, "{}", 0, true} << WeatherModel::geoTimeoutMs;
}

void WeatherTest::badGeoIsNoLocation()
{
    QFETCH(LoopbackHttpServer::Answer, answer);
    QFETCH(qint64, waitMs);
    m_server->answer(kGeo, answer);
    // With no access to the location source the lookup is the only way to a position, so its
    // failure decides the outcome.
    m_location->setAuthorization(LocationSource::Authorization::denied);
    m_weather->refresh();
    QTRY_COMPARE(m_server->requestCount(kGeo), 1);
    m_clock->advance(waitMs);
    waitForState(WeatherModel::State::noLocation);
    // The forecast answer is still the good one from init; without coordinates it must not be
    // requested.
    QCOMPARE(m_server->requestCount(kForecast), 0);
}

// The fix came at once; the forecast takes longer than the fix's 12 s allowance. Timing the
// whole refresh would start the IP lookup here, or end as "no location".
void WeatherTest::slowForecastAfterAFixStartsNoLookup()
{
    m_server->answer(kForecast, {200, json(forecast(m_clock->now())), 0, true});
    m_weather->refresh();
    Q_EMIT m_location->located(52.52, 13.405);
    QTRY_COMPARE(m_server->requestCount(kForecast), 1);
    // One second short of the forecast's own limit: the refresh must still be waiting, not given
    // up.
    m_clock->advance(WeatherModel::forecastTimeoutMs - 1000);
    QCOMPARE(m_weather->state(), WeatherModel::State::loading);
    QCOMPARE(m_server->requestCount(kGeo), 0);
    // Lets the held answer go out, so the same request ends in success.
    m_server->release(kForecast);
    waitForState(WeatherModel::State::ready);
    QCOMPARE(m_server->requestCount(kGeo), 0);
}

void WeatherTest::noFixInTimeFallsBackToTheIPLookup()
{
    m_weather->refresh();
    // One millisecond short of the allowance nothing is looked up; the next millisecond reaches
    // it. Unlike the throttle, the limit counts as soon as it is met exactly.
    m_clock->advance(WeatherModel::locationTimeoutMs - 1);
    QCOMPARE(m_server->requestCount(kGeo), 0);
    m_clock->advance(1);
    waitForState(WeatherModel::State::ready);
    // Access was never denied here. The fix simply never came, and a single lookup takes its
    // place.
    QCOMPARE(m_server->requestCount(kGeo), 1);
    QCOMPARE(m_weather->place(), QStringLiteral("Berlin"));
}

ORVO_TEST_MAIN(WeatherTest)
#include "tst_weather.moc"
