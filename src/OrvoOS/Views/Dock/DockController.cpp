#include "Views/Dock/DockController.h"

#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Views/Dock/DockLayout.h"
#include "Views/Dock/DockState.h"
#include "Core/Localization/Localization.h"

namespace {

QList<AppID> dockApps(const SystemState &system, std::optional<AppID> dragged, int dragTarget)
{
    const WindowTable &windows = system.windows();
    return DockLayout::apps(system.preferences().dockOrder(), dragged, dragTarget, [&windows](AppID app) {
        return windows.runningApps().contains(app) || windows.isOpen(app);
    });
}

} // namespace

DockController::DockController(QObject *parent)
    : QObject(parent)
{
}

void DockController::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    if (m_system) {
        disconnect(&m_system->preferences(), nullptr, this, nullptr);
        disconnect(&m_system->windows(), nullptr, this, nullptr);
        disconnect(&m_system->overlays(), nullptr, this, nullptr);
    }
    m_system = system;
    if (m_system) {
        const Preferences *preferences = &m_system->preferences();
        const WindowTable *windows = &m_system->windows();
        connect(preferences, &Preferences::dockOrderChanged, this, &DockController::update);
        connect(windows, &WindowTable::runningAppsChanged, this, &DockController::update);
        connect(windows, &WindowTable::windowsChanged, this, &DockController::update);
        connect(preferences, &Preferences::dockIconSizeChanged, this, &DockController::update);
        connect(windows, &WindowTable::desktopSizeUpdated, this, &DockController::update);
        connect(&m_system->overlays(), &Overlays::spotlightOpenChanged, this, &DockController::update);
    }
    Q_EMIT systemChanged();
    update();
}

QStringList DockController::apps() const
{
    return AppIDs::rawValues(m_apps);
}

double DockController::iconSize() const
{
    return m_system ? m_system->preferences().dockIconSize() : 46;
}

double DockController::width() const
{
    return DockLayout::width(int(m_apps.size()), iconSize());
}

double DockController::height() const
{
    return DockLayout::height(iconSize());
}

QList<qreal> DockController::slotCenters() const
{
    return DockLayout::slotCenters(int(m_apps.size()), iconSize(), width());
}

double DockController::dividerX() const
{
    return DockLayout::dividerX(int(m_apps.size()), iconSize());
}

QStringList DockController::running() const
{
    QStringList running;
    if (!m_system)
        return running;
    for (AppID app : AppIDs::allCases()) {
        const bool runs = app == AppID::spotlight
            ? m_system->overlays().spotlightOpen()
            : m_system->windows().runningApps().contains(app) || m_system->windows().isOpen(app);
        if (runs)
            running << AppIDs::rawValue(app);
    }
    return running;
}

QString DockController::title(const QString &app)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("spotlight"), QStringLiteral("Search")},
        {QStringLiteral("files"), QStringLiteral("File")},
        {QStringLiteral("settings"), QStringLiteral("Settings")},
        {QStringLiteral("music"), QStringLiteral("Music")},
        {QStringLiteral("explorer"), QStringLiteral("Explorer")},
        {QStringLiteral("appStore"), QStringLiteral("Bazaro")},
        {QStringLiteral("textEdit"), QStringLiteral("Text Editor")},
    };
    return L(titles.value(app));
}

void DockController::setDragApp(const QString &app)
{
    if (m_dragApp == app)
        return;
    m_dragApp = app;
    Q_EMIT dragChanged();
    update();
}

void DockController::setDragTarget(int target)
{
    if (m_dragTarget == target)
        return;
    m_dragTarget = target;
    Q_EMIT dragChanged();
    update();
}

int DockController::appCount(SystemState *system)
{
    return system ? int(dockApps(*system, std::nullopt, 0).size()) : 0;
}

void DockController::resizeBy(double dy)
{
    DockState *dock = m_dock.of(this);
    if (!m_system || !dock)
        return;
    dock->beginResize(m_system->preferences().dockIconSize());
    m_system->preferences().setDockIconSize(DockLayout::resizedIconSize(dock->resizeStart(), dy));
}

void DockController::openTrash()
{
    if (FilesModel *files = m_files.of(this))
        files->goTo(AppPaths::trashFolder(), true);
    if (m_system)
        m_system->windows().open(AppID::files);
}

void DockController::endResize()
{
    if (DockState *dock = m_dock.of(this))
        dock->endResize();
}

void DockController::update()
{
    if (m_system)
        m_apps = dockApps(*m_system, AppIDs::fromRawValue(m_dragApp), m_dragTarget);
    else
        m_apps.clear();
    recordIconFrames();
    Q_EMIT layoutChanged();
}

void DockController::recordIconFrames()
{
    if (!m_system)
        return;
    const double size = iconSize();
    const QList<double> screenCenters = DockLayout::slotCenters(int(m_apps.size()), size, m_system->windows().desktopSize().width());
    const QList<QRectF> frames = DockLayout::iconFrames(screenCenters, int(m_apps.size()), size,
                                                        m_system->windows().desktopSize().height());
    QHash<AppID, QRectF> byApp;
    for (int i = 0; i < frames.size(); ++i)
        byApp.insert(m_apps[i], frames[i]);
    m_system->dock().setDockIconFrames(byApp);
}
