/*
 * Tour steps that picture the menu bar and the menus opened from it. Each menu step opens one menu
 * by its key and counts as shown once that menu is open with a row expected in it. The crops are
 * worked out when they are called, so they follow the window and the menu as they are then.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"

#include <QQuickWindow>

using namespace TourScene;

QList<Tour::Step> menuBarTourSteps()
{
    // No action is needed: the step waits for the desktop and for the bar to come to rest. The
    // crop is the top 48 units over the window's full width.
    return {
        {
            .name = "menu-bar",
            .shows = [] { return desktopShown(window) && Tour::atRest(findItem(window, QStringLiteral("menuBar"))); },
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
    };
}

QList<Tour::Step> barMenuTourSteps()
{
    return {
        {
            .name = "menu-system",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("logo")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("logo"), QStringLiteral("Restart…")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-app",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("app")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("app"), QStringLiteral("Quit File")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-files-file",
            // Nothing is selected: the item commands are shown disabled.
            .action = [](Tour &) {
                // Cleared before the menu opens, so the menu already finds the selection empty.
                services->files().setSelection({});
                openBarMenu(window, QStringLiteral("appMenu:File"));
            },
            .shows = [] { return barMenuOpen(window, QStringLiteral("appMenu:File"), QStringLiteral("Move to Trash")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-window",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("window")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("window"), QStringLiteral("Settings")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-window-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                // The action changes the theme and opens nothing, so this step has to follow
                // "menu-window" and find its menu still open.
                return system().preferences().isDark()
                    && barMenuOpen(window, QStringLiteral("window"), QStringLiteral("Settings"));
            },
            .crop = [] { return barMenuFrame(window); },
        },
    };
}
