/*
 * Keeps the dock's list of apps and its geometry in step with the preferences, the open windows
 * and a drag in progress. Changes to any of these end in update(), which rebuilds m_apps, records
 * the icon frames in the system and emits layoutChanged. A drag runs through moveDrag() and
 * endDrag(), then either unpins the app or glides and commits the new order. Until it is cleared,
 * the stored order stays as it was and m_apps only previews the result.
 */
#include "Views/Dock/DockController.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/AppPaths.h"
#include "Views/Dock/DockLayout.h"
#include "Views/Dock/DockMenus.h"
#include "Views/Dock/DockState.h"
#include "Views/Dock/DockTrashDrop.h"

namespace {

// An app counts as open when it is running or has a window. The dragged app and its target slot go
// in as well, so the list already shows the order a drop would give.
QList<AppID> dockApps(const SystemState &system, std::optional<AppID> dragged, int dragTarget)
{
    const WindowTable &windows = system.windows();
    return DockLayout::apps(system.preferences().dock()->dockOrder(), dragged, dragTarget, [&windows](AppID app) {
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
    // Each sender connected below has to be released here, or the old system would still trigger
    // update().
    if (m_system) {
        disconnect(m_system->preferences().dock(), nullptr, this, nullptr);
        disconnect(&m_system->windows(), nullptr, this, nullptr);
        disconnect(&m_system->overlays(), nullptr, this, nullptr);
    }
    m_system = system;
    if (m_system) {
        const DockPreferences *dock = m_system->preferences().dock();
        const WindowTable *windows = &m_system->windows();
        connect(dock, &DockPreferences::dockOrderChanged, this, &DockController::update);
        connect(windows, &WindowTable::runningAppsChanged, this, &DockController::update);
        connect(windows, &WindowTable::windowsChanged, this, &DockController::update);
        connect(dock, &DockPreferences::dockIconSizeChanged, this, &DockController::update);
        connect(windows, &WindowTable::desktopSizeUpdated, this, &DockController::update);
        connect(&m_system->overlays(), &Overlays::spotlightOpenChanged, this, &DockController::update);
    }
    // The player may be the same object for the old and the new system, so the old connection is
    // dropped first; otherwise update() would run twice for each change.
    if (m_music)
        disconnect(m_music, nullptr, this, nullptr);
    m_music = m_system ? engineService<MusicPlayer>(this) : nullptr;
    if (m_music)
        connect(m_music, &MusicPlayer::hasPlayedInSessionChanged, this, &DockController::update);
    Q_EMIT systemChanged();
    update();
}

QStringList DockController::apps() const
{
    return AppIDs::rawValues(m_apps);
}

double DockController::iconSize() const
{
    // Without a system the size falls back to 46, so the geometry functions still give usable
    // numbers.
    return m_system ? m_system->preferences().dock()->dockIconSize() : 46;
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
    // Goes through all known apps, not m_apps, so the result follows the order of allCases() and
    // not that of the dock.
    for (AppID app : AppIDs::allCases()) {
        if (DockMenus::isRunning(app, *m_system, m_music))
            running << AppIDs::rawValue(app);
    }
    return running;
}

QString DockController::title(const QString &app)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("spotlight"), QStringLiteral("Search")},
        {QStringLiteral("files"), QStringLiteral("app.files")},
        {QStringLiteral("settings"), QStringLiteral("Settings")},
        {QStringLiteral("music"), QStringLiteral("Music")},
        {QStringLiteral("explorer"), QStringLiteral("Explorer")},
        {QStringLiteral("appStore"), QStringLiteral("Bazaro")},
        {QStringLiteral("textEdit"), QStringLiteral("Text Editor")},
    };
    return L(titles.value(app));
}

int DockController::appCount(SystemState *system)
{
    // Counts with no drag, so a preview in progress does not change the result.
    return system ? int(dockApps(*system, std::nullopt, 0).size()) : 0;
}

void DockController::resizeBy(double dy)
{
    DockState *dock = m_dock.of(this);
    if (!m_system || !dock)
        return;
    dock->beginResize(m_system->preferences().dock()->dockIconSize());
    // dy is applied to the size at the start of the resize, not to the current one, so it must be
    // the whole distance moved so far.
    m_system->preferences().dock()->setDockIconSize(DockLayout::resizedIconSize(dock->resizeStart(), dy));
}

void DockController::openTrash()
{
    // The folder is chosen before the window opens; without a files model the window still opens,
    // wherever it was.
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
    // The frames are recorded before the signal, so whoever reacts to it reads frames that match
    // the new list.
    recordIconFrames();
    Q_EMIT layoutChanged();
}

QList<double> DockController::screenCenters() const
{
    // Laid out over the desktop's width instead of the dock's own, which puts the centres in the
    // same space as the pointer's x in moveDrag().
    return m_system ? DockLayout::slotCenters(int(m_apps.size()), iconSize(), m_system->windows().desktopSize().width())
                    : QList<double>();
}

void DockController::recordIconFrames()
{
    if (!m_system)
        return;
    const double size = iconSize();
    const QList<QRectF> frames = DockLayout::iconFrames(screenCenters(), int(m_apps.size()), size,
                                                        m_system->windows().desktopSize().height());
    QHash<AppID, QRectF> byApp;
    // Frames are computed from the centres of m_apps, so index i means the same app in both lists.
    for (int i = 0; i < frames.size(); ++i)
        byApp.insert(m_apps[i], frames[i]);
    m_system->dock().setDockIconFrames(byApp);
}

double DockController::dragLift() const
{
    const auto app = AppIDs::fromRawValue(m_dragApp);
    if (!app || !m_system)
        return 0;
    const QRectF frame = m_system->dock().dockIconFrames().value(*app);
    // Without a recorded frame the pointer itself is taken as the middle, which makes the lift 0.
    const double middle = frame.isNull() ? m_dragY : frame.center().y();
    // y grows downwards, so a lift is negative: with the icon's middle at 760, a pointer at 700
    // gives -60 and one at 780 gives 0.
    return std::min(m_dragY - middle, 0.0);
}

bool DockController::moveDrag(const QString &app, double x, double y)
{
    const auto id = AppIDs::fromRawValue(app);
    // Fixed apps do not move, and the checks below also refuse apps that are not pinned and a
    // second app while one is being dragged.
    if (!id || !m_system || DockLayout::fixedApps().contains(*id))
        return false;
    const QList<AppID> order = m_system->preferences().dock()->dockOrder();
    if (!order.contains(*id) || (!m_dragApp.isEmpty() && m_dragApp != app))
        return false;
    // The release has been taken; the glide to the slot runs its course.
    if (m_committing)
        return true;

    if (m_dragApp.isEmpty()) {
        m_dragApp = app;
        m_dragTarget = int(order.indexOf(*id));
    }
    m_dragX = x;
    m_dragY = y;

    if (DockLayout::isDraggedOut(m_system->dock().dockArea(), y)) {
        Clock *clock = m_clock.of(this);
        // The timer starts once on leaving the dock and is not restarted by further moves outside;
        // coming back cancels it and disarms the removal.
        if (!m_arming && !m_removeArmed && clock)
            m_arming = clock->after(700, this, [this] { setRemoveArmed(true); });
    } else {
        cancelArming();
        setRemoveArmed(false);
    }

    // The centres cover the whole dock, running apps included, but the count is that of the pinned
    // order, since only pinned apps can be reordered.
    m_dragTarget = DockLayout::reorderTarget(screenCenters(), int(order.size()), x);
    Q_EMIT dragChanged();
    update();
    return true;
}

void DockController::endDrag()
{
    // A second release during the glide is ignored, so the order is committed once.
    if (m_dragApp.isEmpty() || m_committing || !m_system)
        return;
    // A timer left running would arm the removal after the drag is over.
    cancelArming();
    if (m_removeArmed) {
        setRemoveArmed(false);
        // Read before clearDrag() empties m_dragApp. The id is known to be valid, because
        // moveDrag() stores only names it could convert.
        const auto app = AppIDs::fromRawValue(m_dragApp);
        clearDrag();
        Preferences &preferences = m_system->preferences();
        preferences.dock()->setDockOrder(DockLayout::unpinned(preferences.dock()->dockOrder(), *app));
        return;
    }
    // The ghost glides over the slot it is dropped in.
    const QList<double> centers = screenCenters();
    const qsizetype index = AppIDs::rawValues(m_apps).indexOf(m_dragApp);
    if (index >= 0 && index < centers.size())
        m_dragX = centers[index];
    // From here moveDrag() leaves the position and target alone, so the order committed is the one
    // previewed at the release.
    m_committing = true;
    Q_EMIT dragChanged();
    Clock *clock = m_clock.of(this);
    // With no clock to time the glide, the order is committed at once.
    if (!clock) {
        commitDrag();
        return;
    }
    clock->after(180, this, [this] { commitDrag(); });
}

void DockController::commitDrag()
{
    const auto app = AppIDs::fromRawValue(m_dragApp);
    // Checked again because the system may have gone during the glide; the drag is cleared either
    // way.
    if (m_system && app) {
        // Only the pinned apps are reordered: running apps that are not pinned stay unpinned.
        const QList<AppID> order = DockLayout::apps(m_system->preferences().dock()->dockOrder(), app, m_dragTarget, {});
        m_system->preferences().dock()->setDockOrder(order);
    }
    // Cleared after the order is stored: the other way round, update() would briefly show the old
    // order.
    clearDrag();
}

// Ends the drag but leaves the removal timer and its flag alone; endDrag() has dealt with both
// before it gets here.
void DockController::clearDrag()
{
    m_dragApp.clear();
    m_dragTarget = 0;
    m_committing = false;
    Q_EMIT dragChanged();
    update();
}

void DockController::setRemoveArmed(bool armed)
{
    if (assignChanged(m_removeArmed, armed))
        Q_EMIT removeArmedChanged();
}

void DockController::cancelArming()
{
    if (m_arming)
        m_arming->cancel();
    // The empty handle is also what lets moveDrag() start a new timer.
    m_arming.reset();
}

MenuItems DockController::menu(const QString &app)
{
    const auto id = AppIDs::fromRawValue(app);
    if (!id || !m_system)
        return {};
    // Each service is looked up only for the app it belongs to and stays null for the others.
    ExplorerModel *explorer = nullptr;
    if (*id == AppID::explorer) {
        if (BrowserServices *browser = engineService<BrowserServices>(this))
            explorer = browser->mainModel();
    }
    TextEditModel *textEdit = *id == AppID::textEdit ? engineService<TextEditModel>(this) : nullptr;
    MusicPlayer *music = *id == AppID::music ? m_music.data() : nullptr;
    return MenuItems{DockMenus::appMenu(*id, {*m_system, m_files.of(this), explorer, textEdit, music})};
}

MenuItems DockController::trashMenu()
{
    FilesModel *files = m_files.of(this);
    if (!files || !m_system)
        return {};
    return MenuItems{DockMenus::trashMenu(*files, *m_system)};
}

bool DockController::dropOnTrash(const QList<QUrl> &urls)
{
    FilesModel *files = m_files.of(this);
    if (!files)
        return false;
    // The current selection goes in with the dropped urls, and DockTrashDrop decides which items
    // are meant. An empty result refuses the drop.
    const QList<QUrl> items = DockTrashDrop::items(urls, files->selection());
    if (items.isEmpty())
        return false;
    files->operations().requestTrash(items);
    return true;
}

#include "moc_DockController.cpp"
