#include "Views/Dock/DockController.h"

#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Views/Dock/DockLayout.h"
#include "Views/Dock/DockState.h"
#include "Core/Localization/Localization.h"

namespace {

QList<AppID> dockApps(const SystemState &system, std::optional<AppID> dragged, int dragTarget)
{
    return DockLayout::apps(system.dockOrder(), dragged, dragTarget, [&system](AppID app) {
        return system.runningApps().contains(app) || system.isOpen(app);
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
    if (m_system)
        disconnect(m_system, nullptr, this, nullptr);
    m_system = system;
    if (m_system) {
        for (auto signal : {&SystemState::dockOrderChanged, &SystemState::runningAppsChanged,
                            &SystemState::windowsChanged, &SystemState::dockIconSizeChanged,
                            &SystemState::desktopSizeUpdated, &SystemState::spotlightOpenChanged}) {
            connect(m_system, signal, this, &DockController::update);
        }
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
    return m_system ? m_system->dockIconSize() : 46;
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
            ? m_system->spotlightOpen()
            : m_system->runningApps().contains(app) || m_system->isOpen(app);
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
    if (!m_system)
        return;
    DockState &dock = DockState::shared();
    dock.beginResize(m_system->dockIconSize());
    m_system->setDockIconSize(DockLayout::resizedIconSize(dock.resizeStart(), dy));
}

void DockController::openTrash()
{
    FilesModel::shared().goTo(FilesModel::trashFolder(), true);
    if (m_system)
        m_system->open(AppID::files);
}

void DockController::endResize()
{
    DockState::shared().endResize();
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
    const QList<double> screenCenters = DockLayout::slotCenters(int(m_apps.size()), size, m_system->desktopSize().width());
    const QList<QRectF> frames = DockLayout::iconFrames(screenCenters, int(m_apps.size()), size,
                                                        m_system->desktopSize().height());
    QHash<AppID, QRectF> byApp;
    for (int i = 0; i < frames.size(); ++i)
        byApp.insert(m_apps[i], frames[i]);
    m_system->setDockIconFrames(byApp);
}
