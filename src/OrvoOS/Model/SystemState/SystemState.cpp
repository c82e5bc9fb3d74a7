#include "Model/SystemState/SystemState.h"

#include "Model/Browser/ExplorerModel.h"
#include "Core/Regional/HostLocale.h"
#include "Platform/UserDefaults.h"

SystemState::SystemState(Clock &clock, UserDefaults &defaults, Localization &localization, ConfirmCenter &confirm,
                         QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_localization(localization)
    , m_confirm(confirm)
    , m_launchLanguages(HostLocale::preferredLanguages(defaults.stringArrayValue(QStringLiteral("AppleLanguages"))))
    , m_now(clock.now())
{
    m_dockOrder = loadDockOrder(m_defaults);
    m_spotlightOrder = loadSpotlightOrder(m_defaults);
    readPreferences();
    applyAutoAppearance(false);
    applyLanguages();
    m_workArea = workArea();
    m_wallpaperIndex = wallpaperIndex();
    startMinuteClock();
}

SystemState::~SystemState()
{
    m_clockTask.cancel();
    qDeleteAll(m_browserModels);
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
