#include "TourSteps.h"

#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/FilePanel.h"
#include "Model/Windows/FolderPickerCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace {

SystemState &system()
{
    return *SystemState::current();
}

// Loaders do not parent their items as objects, so the search walks the visual tree.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches)
{
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return findItem(window->contentItem(), [&](const QQuickItem *item) { return item->objectName() == objectName; });
}

// The desktop in its phase, no longer under the boot screen, at full size and sharp.
bool desktopShown(QQuickWindow *window)
{
    return system().phase() == SystemState::Phase::desktop && !findItem(window, QStringLiteral("bootScreen"))
        && Tour::atRest(findItem(window, QStringLiteral("dock")));
}

// The view of a window; it stays while the window is minimised.
QQuickItem *windowViewOf(QQuickWindow *window, const WindowKey &key)
{
    const QString raw = key.toString();
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->property("windowKey").toString() == raw && item->property("progress").isValid();
    });
}

QQuickItem *appWindowOf(QQuickWindow *window, AppID app)
{
    return windowViewOf(window, WindowKey::app(app));
}

// The window is open and has finished appearing: not folded into the Dock, grown to its size and
// fully opaque.
bool windowAtRest(QQuickWindow *window, const WindowKey &key)
{
    const std::optional<WindowState> state = system().windowState(key);
    if (!state || state->isMinimized)
        return false;
    QQuickItem *view = windowViewOf(window, key);
    if (!view || view->property("progress").toDouble() != 1.0 || view->property("appear").toDouble() != 1.0)
        return false;
    return Tour::atRest(findItem(view, [](const QQuickItem *item) { return item->objectName() == u"windowFrame"; }));
}

bool windowAtRest(QQuickWindow *window, AppID app)
{
    return windowAtRest(window, WindowKey::app(app));
}

// The app's window has folded into the Dock, or there is none.
bool windowFolded(QQuickWindow *window, AppID app)
{
    QQuickItem *appWindow = appWindowOf(window, app);
    return !appWindow || appWindow->property("progress").toDouble() == 0.0;
}

// Files shows the folder, listed.
bool filesShows(QQuickWindow *window, const QUrl &folder)
{
    return windowAtRest(window, AppID::files) && FilesModel::samePlace(FilesModel::shared().current(), folder)
        && !FilesModel::shared().loading();
}

void showFolder(const QUrl &folder)
{
    FilesModel::shared().goTo(folder);
    system().open(AppID::files);
}

bool isFront(AppID app)
{
    return !system().zOrder().isEmpty() && system().zOrder().constLast() == WindowKey::app(app);
}

// The boot screen mid-sequence: the wordmark most of the way in and the bar, shown, filling.
bool bootMidway(QQuickWindow *window)
{
    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
    if (!screen || !Tour::atRest(screen))
        return false;
    QQuickItem *mark = findItem(screen, [](const QQuickItem *item) { return item->property("shown").isValid(); });
    QQuickItem *bar = findItem(screen, [](const QQuickItem *item) { return item->property("fill").isValid(); });
    if (!mark || !bar)
        return false;
    const double fill = bar->property("fill").toDouble();
    return mark->opacity() > 0.5 && bar->parentItem()->opacity() > 0.5 && fill > 0.05 && fill < 0.95;
}

// The item's frame in the window, grown by margin on every side.
QRectF frameOf(QQuickItem *item, double margin)
{
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-margin, -margin, margin, margin);
}

// A click at the item's centre, delivered as the pointer would.
void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window->mapToGlobal(point);
    QMouseEvent move(QEvent::MouseMove, point, global, Qt::NoButton, Qt::NoButton, {});
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// The host menu's row that opens the named submenu.
QQuickItem *hostMenuRow(QObject *menu, const QString &title)
{
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (item && item->property("text").toString() == title)
            return item;
    }
    return nullptr;
}

// Whether the host menu and its system submenu are both open, their opening finished.
bool hostMenuOpen(QQuickWindow *window)
{
    QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
    QObject *submenu = window->findChild<QObject *>(QStringLiteral("hostMenuSystem"));
    return menu && submenu && menu->property("opened").toBool() && submenu->property("opened").toBool();
}

// The shown row of the open context menu with that title.
QQuickItem *menuRow(QQuickItem *root, const QString &title)
{
    if (root->objectName() == QStringLiteral("menuRow") && root->isVisible()
        && root->property("title").toString() == title)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = menuRow(child, title))
            return found;
    }
    return nullptr;
}

// The pointer comes to rest over the item, as hovering does.
void hover(QQuickWindow *window, QQuickItem *item)
{
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent move(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
}

// A right click at a point of the screen, delivered as the pointer would.
void rightClick(QQuickWindow *window, QPointF point)
{
    const QPointF global = window->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::RightButton, Qt::RightButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::RightButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// The open context menu with a shown row of that title, no longer fading or growing in.
bool contextMenuOpen(QQuickWindow *window, const QString &row)
{
    QQuickItem *found = menuRow(window->contentItem(), row);
    return found && Tour::atRest(found);
}

// The open menu and its submenus, with room for their shadows.
QRectF openMenuFrame(QQuickItem *root)
{
    QRectF frame;
    if (root->objectName() == QStringLiteral("menuPanel") && root->isVisible())
        frame = frameOf(root, 24);
    for (QQuickItem *child : root->childItems())
        frame |= openMenuFrame(child);
    return frame;
}

// The file panel's window; requests made from the desktop belong to Files.
const WindowKey kPicker = WindowKey::filePicker(AppID::files);

// A few documents on the private disk, of the kinds and sizes a user keeps there.
void makeDocuments()
{
    QDir documents(FilesModel::documents().toLocalFile());
    for (const char *folder : {"Receipts", "Trip Photos"})
        documents.mkpath(QLatin1String(folder));
    const QList<QPair<QString, qsizetype>> files = {
        {QStringLiteral("Budget 2026.csv"), 2400},
        {QStringLiteral("Letter to Anna.rtf"), 5300},
        {QStringLiteral("Meeting Agenda.md"), 900},
        {QStringLiteral("Notes.txt"), 1200},
        {QStringLiteral("Quarterly Report.pdf"), 48000},
        {QStringLiteral("Recipe.txt"), 640},
        {QStringLiteral("Boarding Pass.png"), 182000},
    };
    for (const auto &[name, size] : files) {
        QFile file(documents.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'x'));
    }
}

FolderPickerPanel *pickerPanel()
{
    return FolderPickerCenter::shared().panel();
}

// The pending panel lists its folder in a window that has finished appearing.
bool pickerShown(QQuickWindow *window)
{
    FolderPickerPanel *panel = pickerPanel();
    return panel && !panel->loading() && panel->rows()->rowCount() > 0 && windowAtRest(window, kPicker);
}

// The picker window with room for its shadow.
QRectF pickerFrame()
{
    const std::optional<WindowState> state = system().windowState(kPicker);
    if (!state)
        return {};
    return state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42);
}

QUrl inDocuments(const QString &name)
{
    return QUrl::fromLocalFile(FilesModel::documents().toLocalFile() + QLatin1Char('/') + name);
}

} // namespace

QList<Tour::Step> tourSteps()
{
    static QQuickWindow *window = nullptr;

    return {
        {
            .name = "boot-screen",
            // The first frames of a fresh scene can hold up the sequence's timers and its
            // animations unevenly, so the sequence starts over once the screen is drawing, and
            // again when the moment was missed.
            .action = [](Tour &tour) {
                window = tour.window();
                for (int attempt = 0; attempt < 3 && !bootMidway(window); ++attempt) {
                    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
                    QObject *sequence = screen ? screen->findChild<QObject *>(QStringLiteral("bootSequence")) : nullptr;
                    if (!sequence)
                        return;
                    QMetaObject::invokeMethod(sequence, "run");
                    // A slow scene can finish booting, and remove the screen, while this waits.
                    const QPointer<QObject> running(sequence);
                    Tour::waitFor([running] {
                        return !running || bootMidway(window) || running->property("flash").toBool();
                    });
                }
            },
            .shows = [] { return bootMidway(window); },
            // The picture is of motion.
            .settles = false,
        },
        {
            .name = "desktop-light",
            // Booting is sped through the way the boot screen ends it.
            .action = [](Tour &) {
                system().setPrewarmingSystemUI(false);
                system().finishBoot();
                system().setDark(false);
            },
            .shows = [] { return desktopShown(window) && !system().isDark(); },
        },
        {
            .name = "desktop-dark",
            // The wallpaper cross-fades when the appearance changes.
            .action = [](Tour &) { system().setDark(true); },
            .shows = [] { return desktopShown(window) && system().isDark(); },
        },
        {
            .name = "dock",
            .action = [](Tour &) { system().setDark(false); },
            .shows = [] { return desktopShown(window) && !system().isDark(); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "menu-bar",
            .shows = [] { return desktopShown(window) && Tour::atRest(findItem(window, QStringLiteral("menuBar"))); },
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
        {
            .name = "files-private-disk",
            .action = [](Tour &) { showFolder(FilesModel::sandboxRoot()); },
            .shows = [] { return filesShows(window, FilesModel::sandboxRoot()); },
        },
        {
            .name = "files-host-home",
            .action = [](Tour &) { showFolder(FilesModel::macHome()); },
            .shows = [] { return filesShows(window, FilesModel::macHome()); },
        },
        {
            .name = "two-windows",
            // Settings opens cascaded over Files; then Files is brought to the front.
            .action = [](Tour &) {
                system().open(AppID::settings);
                Tour::waitFor([] { return windowAtRest(window, AppID::settings); });
                system().focus(WindowKey::app(AppID::files));
            },
            .shows = [] {
                return windowAtRest(window, AppID::settings) && windowAtRest(window, AppID::files) && isFront(AppID::files);
            },
        },
        {
            .name = "snapped-left",
            .action = [](Tour &) { system().tile(WindowKey::app(AppID::files), TileLayout::left); },
            .shows = [] {
                const std::optional<WindowState> files = system().windowState(WindowKey::app(AppID::files));
                return files && files->isTiled() && files->frame.left() < system().desktopSize().width() / 4
                    && windowAtRest(window, AppID::files);
            },
        },
        {
            .name = "tiled-side-by-side",
            // Files takes the left half and the next window in front the right half.
            .action = [](Tour &) { system().tile(WindowKey::app(AppID::files), TileLayout::two); },
            .shows = [] {
                const std::optional<WindowState> files = system().windowState(WindowKey::app(AppID::files));
                const std::optional<WindowState> settings = system().windowState(WindowKey::app(AppID::settings));
                return files && settings && files->isTiled() && settings->isTiled()
                    && files->frame.left() < settings->frame.left() && windowAtRest(window, AppID::files)
                    && windowAtRest(window, AppID::settings);
            },
        },
        {
            .name = "full-screen",
            .action = [](Tour &) { system().toggleZoom(WindowKey::app(AppID::files)); },
            .shows = [] {
                const std::optional<WindowState> files = system().windowState(WindowKey::app(AppID::files));
                return files && files->isFullScreen && windowAtRest(window, AppID::files);
            },
        },
        {
            .name = "banner",
            // Back from full screen, a finished download is announced over the windows.
            .action = [](Tour &) {
                system().toggleZoom(WindowKey::app(AppID::files));
                Tour::waitFor([] {
                    const std::optional<WindowState> files = system().windowState(WindowKey::app(AppID::files));
                    return files && !files->isFullScreen && windowAtRest(window, AppID::files);
                });
                system().notify(Banner{QUuid::createUuid(), AppID::files, QStringLiteral("Download Finished"),
                                       QStringLiteral("“Quarterly Report.pdf” was saved to Downloads."),
                                       std::nullopt},
                                false);
            },
            .shows = [] {
                return system().bannerCount() == 1 && Tour::atRest(findItem(window, QStringLiteral("bannerBody")));
            },
            .crop = [] { return QRectF(window->width() - 440, 0, 440, 150); },
        },
        {
            .name = "host-menu",
            // F10 opens the host menu; the system's submenu is opened as a click would.
            .action = [](Tour &) {
                QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
                if (!menu)
                    return;
                QMetaObject::invokeMethod(menu->parent(), "toggle");
                Tour::waitFor([menu] { return menu->property("opened").toBool(); });
                if (QQuickItem *row = hostMenuRow(menu, QStringLiteral("OrvoOS")))
                    click(window, row);
            },
            .shows = [] { return hostMenuOpen(window); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
        {
            .name = "host-menu-dark",
            // The host menu follows the system's appearance while it is open.
            .action = [](Tour &) { system().setDark(true); },
            .shows = [] { return hostMenuOpen(window) && system().isDark(); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
        {
            .name = "confirm-dialog",
            // Deleting from the Trash asks first, over the whole desktop.
            .action = [](Tour &) {
                if (hostMenuOpen(window))
                    QMetaObject::invokeMethod(window->findChild<QObject *>(QStringLiteral("hostMenu"))->parent(), "toggle");
                system().setDark(false);
                ConfirmRequest request;
                request.id = QUuid::createUuid();
                request.title = QStringLiteral("Delete “Notes.txt” immediately?");
                request.message = QStringLiteral("You can't undo this action.");
                request.confirm = QStringLiteral("Delete");
                request.icon = QStringLiteral("trash.slash");
                request.action = [] {};
                ConfirmCenter::shared().setRequest(request);
            },
            .shows = [] {
                return ConfirmCenter::shared().hasRequest() && !hostMenuOpen(window)
                    && Tour::atRest(findItem(window, QStringLiteral("confirmCard")));
            },
        },
        {
            .name = "desktop-menu",
            // Show Desktop clears the screen; a right click on the wallpaper opens its menu, and
            // the pointer rests on Appearance.
            .action = [](Tour &) {
                ConfirmCenter::shared().setRequest(std::nullopt);
                system().goHome();
                Tour::waitFor([] { return windowFolded(window, AppID::files) && windowFolded(window, AppID::settings); });
                rightClick(window, QPointF(420, 240));
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Appearance")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Appearance")));
            },
            .shows = [] {
                return !ConfirmCenter::shared().hasRequest() && contextMenuOpen(window, QStringLiteral("Appearance"))
                    && contextMenuOpen(window, QStringLiteral("Automatic"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "context-menu-tags",
            // A file's menu in the dark: icons, a shortcut, a disabled command, an open submenu
            // and the row of tag colours.
            .action = [](Tour &) {
                ContextMenuCenter::shared().close();
                system().setDark(true);
                const auto none = [] {};
                ContextMenuCenter::shared().show(
                    {MenuItem::button(QStringLiteral("Open"), none),
                     MenuItem::button(QStringLiteral("Quick Look"), none, {.shortcut = QStringLiteral("Space")}),
                     MenuItem::button(QStringLiteral("Get Info"), none),
                     MenuItem::button(QStringLiteral("Put Back"), none, {.enabled = false}),
                     MenuItem::separator(),
                     MenuItem::submenu(QStringLiteral("Share"),
                                       {MenuItem::button(QStringLiteral("Copy Path"), none),
                                        MenuItem::button(QStringLiteral("Blue"), none, {.icon = QStringLiteral("dot:Blue")}),
                                        MenuItem::button(QStringLiteral("No Colour"), none, {.icon = QStringLiteral("dot:")})},
                                       QStringLiteral("square.and.arrow.up")),
                     MenuItem::button(QStringLiteral("Move to Trash"), none, {.icon = QStringLiteral("trash")}),
                     MenuItem::separator(),
                     MenuItem::tags({FinderTag::red, FinderTag::blue}, [](FinderTag) {}),
                     MenuItem::button(QStringLiteral("Tags…"), none, {.checked = true})},
                    QPointF(420, 240));
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Share")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Share")));
            },
            .shows = [] {
                return system().isDark() && contextMenuOpen(window, QStringLiteral("Share"))
                    && contextMenuOpen(window, QStringLiteral("Copy Path"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "file-panel-open",
            // A document is chosen from the private disk's Documents; one row is selected.
            .action = [](Tour &) {
                ContextMenuCenter::shared().close();
                system().setDark(false);
                makeDocuments();
                FilePanel::chooseFile(FolderPickerCenter::shared(), QStringLiteral("Choose a Document"),
                    FilesModel::documents(), {}, QStringLiteral("Open"), false, QStringLiteral("tour"), {});
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                FolderPickerPanel *panel = pickerPanel();
                panel->click(panel->rows()->indexOf(inDocuments(QStringLiteral("Notes.txt"))));
            },
            .shows = [] {
                return !system().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-open-dark",
            .action = [](Tour &) { system().setDark(true); },
            .shows = [] {
                return system().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save-dark",
            // The open panel is cancelled and a save panel asks for a name, one already typed.
            .action = [](Tour &) {
                FolderPickerCenter::shared().cancel();
                FilePanel::save(FolderPickerCenter::shared(), QStringLiteral("Save Document"),
                    QStringLiteral("Untitled.txt"), FilesModel::documents(), QStringLiteral("Save"), false,
                    QStringLiteral("tour"), {});
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                pickerPanel()->setSaveName(QStringLiteral("Meeting Notes.txt"));
            },
            .shows = [] {
                return system().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save",
            .action = [](Tour &) { system().setDark(false); },
            .shows = [] {
                return !system().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
    };
}
