#include "TourSteps.h"

#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

SystemServices *services = nullptr;

SystemState &system()
{
    return services->system();
}

bool onDesktop()
{
    return system().phase() == SystemState::Phase::desktop;
}

// The app's window is up (no longer folded into the Dock) and Files has listed its folder.
bool windowShown(AppID app)
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(app));
    return state && !state->isMinimized && !services->files().loading();
}

void showFolder(const QUrl &folder)
{
    services->files().goTo(folder);
    system().windows().open(AppID::files);
}

// Loaders do not parent their items as objects, so the search walks the visual tree.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return findItem(window->contentItem(), objectName);
}

// The boot screen's sequence while it is shown.
QObject *bootSequence(QQuickWindow *window)
{
    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
    return screen ? screen->findChild<QObject *>(QStringLiteral("bootSequence")) : nullptr;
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

} // namespace

QList<Tour::Step> tourSteps(SystemServices &root)
{
    services = &root;
    static QQuickWindow *window = nullptr;
    const auto remember = [](Tour &tour) { window = tour.window(); };

    return {
        {
            .name = "boot-screen",
            .action = remember,
            // Mid-sequence: the wordmark is in and the bar is filling.
            .ready = [] {
                QObject *sequence = bootSequence(window);
                return sequence && sequence->property("showProgress").toBool();
            },
            .settleMs = 600,
        },
        {
            .name = "desktop-light",
            // Booting is sped through the way the boot screen ends it.
            .action = [](Tour &) {
                system().setPrewarmingSystemUI(false);
                system().finishBoot();
                system().preferences().setDark(false);
            },
            .ready = onDesktop,
        },
        {
            .name = "desktop-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            // The wallpaper cross-fades for 1.6 s when the appearance changes.
            .settleMs = 2000,
        },
        {
            .name = "dock",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .settleMs = 2000,
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "menu-bar",
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
        {
            .name = "files-private-disk",
            .action = [](Tour &) { showFolder(AppPaths::sandboxRoot()); },
            .ready = [] { return windowShown(AppID::files); },
            .settleMs = 1200,
        },
        {
            .name = "files-host-home",
            .action = [](Tour &) { showFolder(AppPaths::macHome()); },
            .ready = [] { return windowShown(AppID::files); },
            .settleMs = 1000,
        },
        {
            .name = "two-windows",
            // Settings opens cascaded over Files; then Files is brought to the front.
            .action = [](Tour &) {
                system().windows().open(AppID::settings);
                Tour::waitFor([] { return windowShown(AppID::settings); });
                Tour::pause(800);
                system().windows().focus(WindowKey::app(AppID::files));
            },
            .settleMs = 1000,
        },
        {
            .name = "snapped-left",
            .action = [](Tour &) { system().windows().tile(WindowKey::app(AppID::files), TileLayout::left); },
            .settleMs = 1000,
        },
        {
            .name = "tiled-side-by-side",
            // Files takes the left half and the next window in front the right half.
            .action = [](Tour &) { system().windows().tile(WindowKey::app(AppID::files), TileLayout::two); },
            .settleMs = 1000,
        },
        {
            .name = "full-screen",
            .action = [](Tour &) { system().windows().toggleZoom(WindowKey::app(AppID::files)); },
            .ready = [] { return system().windows().windowState(WindowKey::app(AppID::files))->isFullScreen; },
            .settleMs = 1200,
        },
        {
            .name = "banner",
            // Back from full screen, a finished download is announced over the windows.
            .action = [](Tour &) {
                system().windows().toggleZoom(WindowKey::app(AppID::files));
                Tour::pause(800);
                system().overlays().notify(Banner{QUuid::createUuid(), AppID::files, QStringLiteral("Download Finished"),
                                       QStringLiteral("“Quarterly Report.pdf” was saved to Downloads."),
                                       std::nullopt},
                                false);
            },
            .ready = [] { return system().overlays().bannerCount() == 1; },
            .settleMs = 900,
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
            .ready = [] {
                QObject *submenu = window->findChild<QObject *>(QStringLiteral("hostMenuSystem"));
                return submenu && submenu->property("opened").toBool();
            },
            .settleMs = 400,
            .crop = [] { return QRectF(0, 0, 560, 400); },
        },
        {
            .name = "confirm-dialog",
            // Deleting from the Trash asks first, over the whole desktop.
            .action = [](Tour &) {
                QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
                if (menu && menu->property("opened").toBool())
                    QMetaObject::invokeMethod(menu->parent(), "toggle");
                ConfirmRequest request;
                request.id = QUuid::createUuid();
                request.title = QStringLiteral("Delete “Notes.txt” immediately?");
                request.message = QStringLiteral("You can't undo this action.");
                request.confirm = QStringLiteral("Delete");
                request.icon = QStringLiteral("trash.slash");
                request.action = [] {};
                services->confirm().setRequest(request);
            },
            .ready = [] { return services->confirm().hasRequest(); },
            .settleMs = 900,
        },
        {
            .name = "desktop-menu",
            // Show Desktop clears the screen; a right click on the wallpaper opens its menu, and
            // the pointer rests on Appearance.
            .action = [](Tour &) {
                QObject *hostMenu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
                if (hostMenu && hostMenu->property("opened").toBool())
                    QMetaObject::invokeMethod(hostMenu->parent(), "toggle");
                services->confirm().setRequest(std::nullopt);
                system().windows().goHome();
                Tour::pause(800);
                rightClick(window, QPointF(420, 240));
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Appearance")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Appearance")));
            },
            .ready = [] { return menuRow(window->contentItem(), QStringLiteral("Automatic")) != nullptr; },
            .settleMs = 500,
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "context-menu-tags",
            // A file's menu in the dark: icons, a shortcut, a disabled command, an open submenu
            // and the row of tag colours.
            .action = [](Tour &) {
                services->menus().close();
                system().preferences().setDark(true);
                const auto none = [] {};
                services->menus().show(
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
            .ready = [] { return menuRow(window->contentItem(), QStringLiteral("Copy Path")) != nullptr; },
            .settleMs = 2000,
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
    };
}
