/*
 * Supplies two steps that each open a context menu, rest the pointer on a row with a submenu and
 * check that the submenu is open too. The first gets the desktop's own menu by a right click on
 * the wallpaper, while the second hands a made-up list of items straight to the menu centre. Each
 * action waits for one change to show in the scene before it makes the next, because the clicks
 * and hovers act on items that must already be there.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

QList<Tour::Step> contextMenuTourSteps()
{
    return {
        {
            .name = "desktop-menu",
            // Show Desktop clears the screen; a right click on the wallpaper opens its menu, and
            // the pointer rests on Appearance.
            .action = [](Tour &) {
                // An open panel could cover the desktop, so its card must have left the scene
                // before the windows are cleared.
                services->panels().close();
                Tour::waitFor([] {
                    return !findItem(window->contentItem(), [](const QQuickItem *item) { return item->objectName() == u"panelCard"; });
                });
                system().windows().goHome();
                // Both windows must be folded away first, or the right click could land on one of
                // them instead of the wallpaper.
                Tour::waitFor([] { return windowFolded(window, AppID::files) && windowFolded(window, AppID::settings); });
                rightClick(window, QPointF(420, 240));
                // The row exists once the menu has been built, and the hover below needs the item
                // itself.
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Appearance")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Appearance")));
            },
            .shows = [] {
                // "Automatic" is a row of the Appearance submenu, so finding it shows that the
                // hover opened the submenu and not just that the menu is up. A confirmation still
                // being asked for would spoil the picture, so it holds the step back.
                return !services->confirm().hasRequest() && contextMenuOpen(window, QStringLiteral("Appearance"))
                    && contextMenuOpen(window, QStringLiteral("Automatic"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "context-menu-tags",
            // A file's menu in the dark: icons, a shortcut, a disabled command, an open submenu
            // and the row of tag colours.
            .action = [](Tour &) {
                // The desktop menu of the step before is still open and has an open submenu of its
                // own, so it goes first.
                services->menus().close();
                system().preferences().setDark(true);
                // The commands do nothing: this menu is there to be looked at, and no real file
                // stands behind it.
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
                // Hovering over Share opens its submenu, whose "Copy Path" row the check below
                // looks for.
                hover(window, menuRow(window->contentItem(), QStringLiteral("Share")));
            },
            .shows = [] {
                return system().preferences().isDark() && contextMenuOpen(window, QStringLiteral("Share"))
                    && contextMenuOpen(window, QStringLiteral("Copy Path"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
    };
}
