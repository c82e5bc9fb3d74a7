/*
 * Pictures the store's pages and a failed update check, first in light and then in dark.
 * storePage() makes a step that sets up everything it needs: overlays dismissed, appearance, page
 * and window. storeCheckFailed() only starts the check and relies on the Updates step just before
 * it for the rest, so the two have to stay together.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "CChromium/ExplorerUpdate.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Store/AppStore.h"
#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The store in front on the page, its page drawn and still.
bool storeShows(StorePage page, const char *pageName)
{
    // Visibility is part of the match, so a page that exists but is hidden isn't taken for the one
    // shown.
    QQuickItem *shown = findItem(window->contentItem(), [pageName](const QQuickItem *item) {
        return item->objectName() == QLatin1String(pageName) && item->isVisible();
    });
    return system().pages().storePage() == page && windowAtRest(window, AppID::appStore) && shown
        && Tour::atRest(shown);
}

// The page's name is kept as a bare pointer in the check, so it has to outlive the step, as a
// literal does.
Tour::Step storePage(const char *name, bool dark, StorePage page, const char *pageName)
{
    return {
        .name = QLatin1String(name) + (dark ? QStringLiteral("-dark") : QString()),
        .action = [dark, page](Tour &) {
            if (MenuBarModel *bar = menuBar(window))
                bar->close();
            system().overlays().dismissOverlays();
            system().preferences().setDark(dark);
            system().pages().setStorePage(page);
            system().windows().open(AppID::appStore);
        },
        .shows = [dark, page, pageName] { return system().preferences().isDark() == dark && storeShows(page, pageName); },
        .crop = [] { return windowFrame(window, WindowKey::app(AppID::appStore)); },
    };
}

// The Updates page after Check: a build without the maker's key says it can't check, one with it
// finds no feed on the tour's account service; either way a failure, told as such.
Tour::Step storeCheckFailed(bool dark)
{
    return {
        .name = QStringLiteral("store-updates-check-failed") + (dark ? QStringLiteral("-dark") : QString()),
        .action = [](Tour &) { services->store().check(); },
        .shows = [dark] {
            // The browser services may be null, so they are tested before the update is asked for
            // its phase. The appearance is checked here though this step's action never sets it.
            return system().preferences().isDark() == dark && services->browser()
                && services->browser()->update().phase() == ExplorerUpdate::Phase::failed
                && storeShows(StorePage::updates, "storeUpdates");
        },
        .crop = [] { return windowFrame(window, WindowKey::app(AppID::appStore)); },
    };
}

} // namespace

QList<Tour::Step> storeTourSteps()
{
    QList<Tour::Step> steps;
    for (const bool dark : {false, true}) {
        // Each round gives five steps, ten in all, with the Updates page last so that the failed
        // check can follow on it.
        steps << storePage("store-applications", dark, StorePage::applications, "storeApplications")
              << storePage("store-games", dark, StorePage::games, "storeGames")
              << storePage("store-developer", dark, StorePage::developer, "storeDeveloper")
              << storePage("store-updates", dark, StorePage::updates, "storeUpdates") << storeCheckFailed(dark);
    }
    return steps;
}
