#include "LoopbackHost.h"

#include "LocationSourceFake.h"
#include "LoopbackHttpServer.h"
#include "LoopbackHttpServer.h"
#include "SessionStoreFake.h"
#include "WifiBackendFake.h"

#include "Platform/AppPaths.h"

#include <QDateTime>
#include <QSysInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A forecast of the service's shape for today and tomorrow from the start of today: mild, mostly
// clear by day.
QByteArray sampleForecast()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 midnight = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
    const int codes[] = {0, 1, 1, 2, 3, 2, 1, 0};
    QJsonArray times, temps, weather, days;
    for (int h = 0; h < 48; ++h) {
        times.append(double(midnight + h * 3600));
        temps.append(12.0 + 7.0 * std::sin((h % 24 - 9) * M_PI / 12));
        weather.append(codes[h % 8]);
        days.append(h % 24 >= 7 && h % 24 < 20 ? 1 : 0);
    }
    const QJsonObject reply{
        {QStringLiteral("current"), QJsonObject{{QStringLiteral("time"), double(now.toSecsSinceEpoch())},
                                                {QStringLiteral("temperature_2m"), 18.6},
                                                {QStringLiteral("weather_code"), 1},
                                                {QStringLiteral("is_day"), 1}}},
        {QStringLiteral("hourly"), QJsonObject{{QStringLiteral("time"), times},
                                               {QStringLiteral("temperature_2m"), temps},
                                               {QStringLiteral("weather_code"), weather},
                                               {QStringLiteral("is_day"), days}}},
        {QStringLiteral("daily"), QJsonObject{{QStringLiteral("time"), QJsonArray{double(midnight)}},
                                              {QStringLiteral("temperature_2m_max"), QJsonArray{19.4}},
                                              {QStringLiteral("temperature_2m_min"), QJsonArray{8.2}}}},
    };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

LoopbackHttpServer &loopbackAccountService()
{
    // Kept until the process ends, past the application object.
    static auto *account = new LoopbackHttpServer(LoopbackHttpServer::Scheme::https);
    return *account;
}

SystemServices::Host loopbackHost()
{
    // Kept until the process ends, past the application object.
    static auto *server = new LoopbackHttpServer;
    static auto *location = new LocationSourceFake;
    // The account's session in memory: nothing run with this host reaches a keyring. The account
    // service over TLS, trusted by this process alone: a code step, then Ada's account and a sync
    // copy that matches this installation.
    static auto *session = new SessionStoreFake;
    LoopbackHttpServer *account = &loopbackAccountService();
    const QByteArray ada = R"({"id":"a1","name":"Ada Lovelace","email":"ada@example.com","developer":true,"seed":false})";
    account->route("POST", "/api/auth/sign-in", {202, R"({"challenge":"tour","email":"ada@example.com"})"});
    account->route("POST", "/api/auth/code", {200, R"({"token":"tour-token","account":)" + ada + "}"});
    account->route("GET", "/api/account", {200, ada});
    account->route("GET", "/api/sync", {200, R"({"data":null,"updated":0})"});
    account->route("PUT", "/api/sync", {200, R"({"updated":1})"});
    location->setAuthorization(LocationSource::Authorization::denied);
    server->answer(QStringLiteral("/v1/forecast"), {200, sampleForecast()});
    server->answer(QStringLiteral("/api/geo"), {200, R"({"city":"Lisbon","latitude":38.72,"longitude":-9.14})"});
    SystemServices::Host host;
    host.location = location;
    host.sessionStore = session;
    host.accountApi = account->url("/api/");
    // The software update in the private home, with a key of its own and no install folder: it
    // asks the loopback feed, which answers nothing until a caller routes it.
    SoftwareUpdate::Setup update;
    update.version = QStringLiteral("27.1");
    update.build = 100;
    update.architecture = QSysInfo::buildCpuArchitecture();
    update.publicKey = QByteArray(32, 'k');
    update.updatesDir = AppPaths::cachesDir() + QStringLiteral("/updates");
    update.stateDir = AppPaths::logsDir();
    host.update = update;
    host.weather = WeatherEndpoints{server->url(QStringLiteral("/v1/forecast")), server->url(QStringLiteral("/api/geo"))};
    return host;
}

void makeSampleWifi(WifiBackendFake &wifi)
{
    WifiInterfaceReading reading;
    reading.name = QStringLiteral("wlan0");
    reading.powered = true;
    reading.ssid = QByteArray("Harbour Lights");
    reading.rssi = -48;
    reading.txRate = 866;
    reading.frequency = 5180;
    reading.security = WifiSecurity::wpa2Personal;
    reading.ipv4 = QStringLiteral("192.168.1.24");
    wifi.interface = reading;
    wifi.accessPoints = {
        {QStringLiteral("ap1"), QByteArray("Harbour Lights"), -48, 5180, WifiSecurity::wpa2Personal},
        {QStringLiteral("ap2"), QByteArray("Quayside 5G"), -58, 5745, WifiSecurity::wpa3Personal},
        {QStringLiteral("ap3"), QByteArray("Lantern Caf\xc3\xa9"), -63, 2437, WifiSecurity::none},
        {QStringLiteral("ap4"), QByteArray("Northgate Guest"), -71, 2462, WifiSecurity::none},
        {QStringLiteral("ap5"), QByteArray("Pier 9"), -77, 2412, WifiSecurity::wpa2Personal},
        {QStringLiteral("ap6"), QByteArray("Signal Box"), -86, 5240, WifiSecurity::wpa2Enterprise},
    };
}
