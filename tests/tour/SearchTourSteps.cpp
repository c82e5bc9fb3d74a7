/*
 * Pictures the search overlay in four steps: the app grid, a sum, mixed results, and a sum in
 * dark. Each action drives the model through search(), and each check goes through searchShows(),
 * which wants the model and the drawn items to agree. The overlay stays open from step to step,
 * and the first step's light appearance carries into the next two, so the order matters.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/SystemState/SystemState.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Search is open at rest on that query, showing the app grid for an empty one and else its
// results with the given first row.
bool searchShows(QQuickWindow *window, const QString &query, const QString &firstRow)
{
    const SearchResultsModel &results = services->search();
    // The query is compared as well as the first row, since two of the steps expect the same
    // "calc" row and the row alone couldn't tell them apart.
    if (!system().overlays().spotlightOpen() || results.query() != query
        || !Tour::atRest(findItem(window, QStringLiteral("spotlight"))))
        return false;
    if (query.isEmpty())
        return Tour::atRest(findItem(window, QStringLiteral("appGrid")));
    // The empty test comes first because constFirst() must not be called on an empty list.
    return !results.results().isEmpty() && results.results().constFirst().id == firstRow
        && Tour::atRest(findItem(window, QStringLiteral("searchResults")));
}

QRectF searchFrame(QQuickWindow *window)
{
    return frameOf(findItem(window, QStringLiteral("spotlight")), 40);
}

void search(const QString &query)
{
    // A toggle would close an overlay that is already open, as it is from the second step on.
    if (!system().overlays().spotlightOpen())
        system().overlays().toggleSpotlight();
    services->search().setQuery(query);
}

} // namespace

QList<Tour::Step> searchTourSteps()
{
    return {
        {
            .name = "search-apps",
            .action = [](Tour &) {
                services->clipboard().setPanelOpen(false);
                system().preferences().setDark(false);
                search(QString());
            },
            .shows = [] {
                // A panel that isn't found counts as closed.
                QQuickItem *clipboard = clipboardPanel(window);
                return !system().preferences().isDark() && (!clipboard || !clipboard->isVisible())
                    && searchShows(window, QString(), QString());
            },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-calculation",
            .action = [](Tour &) { search(QStringLiteral("2+3*4")); },
            .shows = [] { return searchShows(window, QStringLiteral("2+3*4"), QStringLiteral("calc")); },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-results",
            // Apps by name and keyword, a Settings page and the web search.
            .action = [](Tour &) { search(QStringLiteral("e")); },
            .shows = [] { return searchShows(window, QStringLiteral("e"), QStringLiteral("app-explorer")); },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-results-dark",
            .action = [](Tour &) {
                system().preferences().setDark(true);
                // The sum comes to 9*5/3 = 15, but the check asks only for the calc row, not its
                // value.
                search(QStringLiteral("9*(7-2)/3"));
            },
            .shows = [] {
                return system().preferences().isDark() && searchShows(window, QStringLiteral("9*(7-2)/3"), QStringLiteral("calc"));
            },
            .crop = [] { return searchFrame(window); },
        },
    };
}
