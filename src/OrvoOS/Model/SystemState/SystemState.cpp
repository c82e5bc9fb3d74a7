#include "Model/SystemState/SystemState.h"

#include "Model/Browser/ExplorerModel.h"
#include "Core/Regional/HostLocale.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/UserDefaults.h"
#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace {
QPointer<SystemState> g_current;
}

SystemState::SystemState(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_launchLanguages(HostLocale::preferredLanguages())
    , m_now(Clock::shared().now())
    , m_relaunch(&Relaunch::now)
    , m_terminate(&Relaunch::quit)
{
    m_dockOrder = loadDockOrder(m_defaults);
    m_spotlightOrder = loadSpotlightOrder(m_defaults);
    readPreferences();
    applyAutoAppearance(false);
    applyLanguages();
    m_workArea = workArea();
    m_wallpaperIndex = wallpaperIndex();
    startMinuteClock();
    // Every way the host program ends passes here, so no edit is lost to a quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [] { TextEditModel::shared().saveAll(); });
    g_current = this;
}

SystemState::~SystemState()
{
    m_clockTask.cancel();
    qDeleteAll(m_browserModels);
}

SystemState *SystemState::current()
{
    return g_current.data();
}

SystemState *SystemState::create(QQmlEngine *, QJSEngine *)
{
    if (!g_current) {
        // Lives as long as the process, like the application's other long-lived stores.
        auto *state = new SystemState(UserDefaults::standard(), QCoreApplication::instance());
        Q_UNUSED(state);
    }
    QQmlEngine::setObjectOwnership(g_current.data(), QQmlEngine::CppOwnership);
    return g_current.data();
}

void SystemState::setPowerActions(std::function<void()> relaunch, std::function<void()> terminate)
{
    m_relaunch = std::move(relaunch);
    m_terminate = std::move(terminate);
}

// QML entry points

void SystemState::open(const QString &app)
{
    if (const auto id = AppIDs::fromRawValue(app))
        open(*id);
}

void SystemState::quit(const QString &app)
{
    if (const auto id = AppIDs::fromRawValue(app))
        quit(*id);
}

void SystemState::focus(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        focus(*k);
}

void SystemState::close(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        close(*k);
}

void SystemState::minimize(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        minimize(*k);
}

void SystemState::moveWindow(const QString &key, const QRectF &frame)
{
    if (const auto k = WindowKey::fromString(key))
        moveWindow(*k, frame);
}

bool SystemState::hasWindow(const QString &key) const
{
    const auto k = WindowKey::fromString(key);
    return k && m_windows.contains(*k);
}

WindowState SystemState::windowState(const QString &key) const
{
    const auto k = WindowKey::fromString(key);
    return k ? m_windows.value(*k) : WindowState();
}

QString SystemState::windowApp(const QString &key) const
{
    const auto k = WindowKey::fromString(key);
    return k ? AppIDs::rawValue(k->owner()) : QString();
}

bool SystemState::isOpen(const QString &app) const
{
    const auto id = AppIDs::fromRawValue(app);
    return id && isOpen(*id);
}

bool SystemState::isRunning(const QString &app) const
{
    const auto id = AppIDs::fromRawValue(app);
    return id && m_runningApps.contains(*id);
}

QSizeF SystemState::minimumSize(const QString &app) const
{
    const auto id = AppIDs::fromRawValue(app);
    return id ? WindowGeometry::minimumSize(*id) : QSizeF();
}

QRectF SystemState::dockIconRect(const QString &app) const
{
    const auto id = AppIDs::fromRawValue(app);
    return id ? dockIconRect(*id) : QRectF();
}

void SystemState::pinToDock(const QString &app, double x)
{
    if (const auto id = AppIDs::fromRawValue(app))
        pinToDock(*id, x);
}

void SystemState::setNoWindowDragArea(const QString &id, const QRectF &frame)
{
    const QUuid uuid = QUuid::fromString(id);
    if (!uuid.isNull())
        setNoWindowDragArea(uuid, frame);
}

void SystemState::removeNoWindowDragArea(const QString &id)
{
    removeNoWindowDragArea(QUuid::fromString(id));
}

bool SystemState::isInNoWindowDragArea(double x, double y) const
{
    return isInNoWindowDragArea(QPointF(x, y));
}
