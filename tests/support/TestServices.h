#pragma once

#include "App/SystemServices.h"
#include "HostPressureFake.h"
#include "LocationSourceFake.h"
#include "NetworkReachabilityFake.h"
#include "PowerSourceFake.h"
#include "SessionStoreFake.h"
#include "ShiftedClock.h"
#include "WifiBackendFake.h"

#include <QByteArray>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class Clock;
class HostFileSystem;

// A composition root for tests, over a defaults file of its own, the clock given (without one,
// the wall clock moved to noon), a host without a battery or Wi-Fi, an online network, no
// pressure, a denied location, weather and account services that refuse at once (no test reaches
// the internet), an account session in memory; and an engine the root is attached to. Its power
// actions are the root's own, but a relaunch or the process's exit does nothing.
class TestServices
{
public:
    explicit TestServices(Clock *clock = nullptr);
    // The weather services of a root that gives none: the discard port of the loopback address,
    // where nothing listens.
    static WeatherEndpoints unansweredWeather();
    // Over the weather services given, a test server's, instead; and the account API given, else
    // one that refuses at once; and the software update's places and key, else the program's.
    TestServices(Clock *clock, const WeatherEndpoints &weather, const QUrl &accountApi = QUrl(),
                 const std::optional<SoftwareUpdate::Setup> &update = std::nullopt,
                 const QVariantMap &presetDefaults = {});
    // Over a copy of a defaults file another root wrote, as the program finds its defaults when it
    // starts again.
    explicit TestServices(const QString &startingDefaults);
    // With these user defaults stored before the root reads them (the music services' bases, say).
    TestServices(Clock *clock, const QVariantMap &presetDefaults);
    // Over the disk given, which outlives the root, instead of the host's.
    TestServices(Clock *clock, HostFileSystem &disk);
    ~TestServices();

    SystemServices &root() { return *m_root; }
    // Made on first use.
    QQmlEngine &engine();
    QString defaultsPath() const;

    // An object of the module made by the engine from a QML body such as "WallpaperChoice {}",
    // owned by the caller; null, with the errors as warnings, when it cannot be made.
    template <typename T>
    std::unique_ptr<T> make(const QByteArray &body)
    {
        return std::unique_ptr<T>(qobject_cast<T *>(makeObject(body)));
    }

    // Makes an object the test built one of the engine's, as if QML had made it, so that it finds
    // the root's services through the engine.
    void adopt(QObject *object);

    PowerSourceFake power;
    NetworkReachabilityFake network;
    HostPressureFake pressure;
    LocationSourceFake location;

    // No interface: a host without Wi-Fi hardware until a test gives it one.
    WifiBackendFake wifi;
    // The account's session, in memory: no test reaches a keyring.
    SessionStoreFake sessionStore;

private:
    void build(Clock *clock, const WeatherEndpoints &weather, const QUrl &accountApi,
               const std::optional<SoftwareUpdate::Setup> &update, const QVariantMap &presetDefaults,
               HostFileSystem *disk = nullptr);
    QObject *makeObject(const QByteArray &body);

    // The clock of a test that gives none.
    ShiftedClock m_noon{ShiftedClock::toNoon()};
    QTemporaryDir m_dir;
    std::unique_ptr<SystemServices> m_root;
    std::unique_ptr<QQmlEngine> m_engine;
};
