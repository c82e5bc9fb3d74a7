/*
 * Each constructor ends in build, directly or by delegating, and build fills in a host description
 * and makes the root from it. The host holds pointers to the fakes that are members here, so a
 * test that changes one of those public fields changes what the root sees. The QML engine comes
 * later, on the first call to engine(), which makeObject and adopt also go through. The defaults
 * file has to be complete before the root is made, because the root starts from what is stored
 * there.
 */
#include "TestServices.h"

#include "App/QmlModule.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/AppLifecycle.h"
#include "Platform/UserDefaults.h"

#include <QFile>
#include <QQmlComponent>

WeatherEndpoints TestServices::unansweredWeather()
{
    return {QUrl(QStringLiteral("http://127.0.0.1:9/v1/forecast")), QUrl(QStringLiteral("http://127.0.0.1:9/api/geo"))};
}

TestServices::TestServices(Clock *clock)
    : TestServices(clock, unansweredWeather())
{
}

TestServices::TestServices(Clock *clock, const QVariantMap &presetDefaults)
    : TestServices(clock, unansweredWeather(), QUrl(), std::nullopt, presetDefaults)
{
}

TestServices::TestServices(Clock *clock, HostFileSystem &disk)
{
    build(clock, unansweredWeather(), QUrl(), std::nullopt, {}, &disk);
}

TestServices::TestServices(Clock *clock, const WeatherEndpoints &weather, const QUrl &accountApi,
                           const std::optional<SoftwareUpdate::Setup> &update, const QVariantMap &presetDefaults)
{
    build(clock, weather, accountApi, update, presetDefaults);
}

TestServices::TestServices(const QString &startingDefaults)
{
    // Goes before build, so that the root finds the copied settings when it is made. QFile::copy
    // does not overwrite, which suits a temporary folder that is still empty here.
    QFile::copy(startingDefaults, defaultsPath());
    build(nullptr, unansweredWeather(), QUrl(), std::nullopt, {});
}

void TestServices::build(Clock *clock, const WeatherEndpoints &weather, const QUrl &accountApi,
                         const std::optional<SoftwareUpdate::Setup> &update, const QVariantMap &presetDefaults,
                         HostFileSystem *disk)
{
    SystemServices::Host host;
    // The host gets a pointer, so a clock the test passes in stays the test's own and has to
    // outlive this object.
    host.clock = clock ? clock : &m_noon;
    host.defaultsPath = defaultsPath();
    // The presets go through a separate UserDefaults on the same path. It is flushed and gone by
    // the end of this block, before the root is made over that file.
    if (!presetDefaults.isEmpty()) {
        UserDefaults preset(host.defaultsPath, *host.clock);
        for (auto it = presetDefaults.cbegin(); it != presetDefaults.cend(); ++it)
            preset.set(it.key(), it.value());
        preset.flush();
    }
    host.power = &power;
    host.network = &network;
    host.pressure = &pressure;
    location.setAuthorization(LocationSource::Authorization::denied);
    host.location = &location;
    host.weather = weather;
    host.sessionStore = &sessionStore;
    host.accountApi = accountApi.isEmpty() ? QUrl(QStringLiteral("https://127.0.0.1:9/api/")) : accountApi;
    host.update = update;
    host.disk = disk;

    host.wifi = &wifi;
    // Sounds, when a test lets them play, go to a null output on the test's clock.
    host.audio = [this] { return std::make_unique<NullAudioOutput>(m_root->clock()); };
    // The audio factory above reads m_root when it is called, not when it is stored, so it works
    // once this assignment is done.
    m_root = std::make_unique<SystemServices>(host);
    // A test never relaunches or ends its own process: the root's power actions run as it wires
    // them, up to a relaunch or an exit, which do nothing.
    m_root->lifecycle().setRelaunch([] {});
    m_root->lifecycle().setExit([] {});
}

QQmlEngine &TestServices::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The import path has to be known before a component is loaded, or "import OrvoOS" in
        // makeObject would not resolve.
        addOrvoImportPath(*m_engine);
        m_root->attach(*m_engine);
    }
    return *m_engine;
}

TestServices::~TestServices()
{
    // The engine's singletons are the root's: the engine goes first.
    m_engine.reset();
}

QString TestServices::defaultsPath() const
{
    return m_dir.filePath(QStringLiteral("defaults.json"));
}

QObject *TestServices::makeObject(const QByteArray &body)
{
    QQmlComponent component(&engine());
    component.setData("import OrvoOS\n" + body, QUrl(QStringLiteral("qrc:/test/Made.qml")));
    QObject *made = component.create();
    if (!made)
        qWarning() << component.errors();
    return made;
}

void TestServices::adopt(QObject *object)
{
    // The root context ties the object to this engine, which is how qmlEngine() finds the engine
    // for an object made in C++.
    QQmlEngine::setContextForObject(object, engine().rootContext());
}
