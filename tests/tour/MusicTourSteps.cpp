/*
 * Pictures Music where it appears outside its own window: as song rows in Search, as a menu on its
 * Dock icon and as a capsule with a dropdown in the menu bar. Each step acts through the services
 * or by a click, then waits until its check finds the result on screen. The steps form a chain and
 * have to run in order: the first reads the library, the Dock step starts a song from it, and the
 * menu bar steps pause that song and keep it paused.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "MusicLibraryFixture.h"

#include "App/SystemServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Views/MenuBar/MenuBarModel.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

MusicPlayer &player()
{
    return services->music().player();
}

// Search shows the song rows of that query, their covers drawn.
bool songsShown(const QString &query)
{
    // The query has to match, so rows left from "harbour" are not taken for those of "lantern".
    // The list is tested for being empty before its first row is read.
    const SearchResultsModel &results = services->search();
    if (!system().overlays().spotlightOpen() || results.query() != query || results.results().isEmpty()
        || !results.results().constFirst().id.startsWith(u"song-"))
        return false;
    QQuickItem *list = findItem(window, QStringLiteral("searchResults"));
    // One visible cover is enough here; the search stops at the first.
    const QQuickItem *cover = findItem(window->contentItem(), [](const QQuickItem *item) {
        return item->objectName() == u"resultArtwork" && item->isVisible();
    });
    return Tour::atRest(findItem(window, QStringLiteral("spotlight"))) && Tour::atRest(list) && cover;
}

QRectF searchFrame()
{
    return frameOf(findItem(window, QStringLiteral("spotlight")), 40);
}

// Read in scene coordinates, as the click is sent to the window. Without the icon the point is (0,
// 0).
QPointF musicIconCenter()
{
    QQuickItem *icon = findItem(window, QStringLiteral("dockIcon-music"));
    return icon ? icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)) : QPointF();
}

// Music's menu in the Dock is open over the Dock while a song plays.
bool musicMenuShown()
{
    // The menu is known by its entries, and the song must really be playing for the picture to be
    // right.
    return desktopShown(window) && player().isPlaying() && contextMenuOpen(window, QStringLiteral("Pause"))
        && contextMenuOpen(window, QStringLiteral("Next"));
}

// The now-playing dropdown is open under its capsule, the song's card laid out.
bool nowPlayingMenuShown()
{
    // The bar's own state tells which menu is open, since the name of the dropdown item does not.
    // The card is there before it has a size, hence the test of its width.
    const MenuBarModel *bar = menuBar(window);
    QQuickItem *dropdown = findItem(window, QStringLiteral("dropdown"));
    QQuickItem *card = findItem(window, QStringLiteral("nowPlayingCard"));
    return bar && bar->open() == u"nowPlaying" && dropdown && Tour::atRest(dropdown) && card && card->isVisible()
        && card->width() > 0;
}

// The right end of the bar down to the foot of the dropdown.
QRectF nowPlayingMenuFrame()
{
    const QRectF dropdown = frameOf(findItem(window, QStringLiteral("dropdown")), 32);
    // The margin can reach past the window's left edge: a dropdown at 20 would give -12, which
    // becomes 0. The rectangle starts at the top of the window, so the bar is in the picture as
    // well.
    const qreal left = std::max<qreal>(0, dropdown.left());
    return QRectF(left, 0, window->width() - left, dropdown.bottom());
}

QRectF dockFrame()
{
    // The union of the two, so the menu and the Dock below it fit in one picture.
    return openMenuFrame(window->contentItem()) | frameOf(findItem(window, QStringLiteral("dock")), 24);
}

} // namespace

QList<Tour::Step> musicTourSteps()
{
    return {
        {
            .name = "search-songs",
            // A library of five songs is read; "harbour" finds two by title, with their covers.
            .action = [](Tour &) {
                system().preferences().setDark(false);
                MusicLibraryFixture::write(AppPaths::music().toLocalFile());
                // No window is opened; the session is told that the app was shown, and the library
                // is read from the files just written.
                services->music().session().appShown();
                // The query waits until all five songs are in, so that there is something for it
                // to find.
                Tour::waitFor([] { return player().library().size() == 5; });
                system().overlays().toggleSpotlight();
                services->search().setQuery(QStringLiteral("harbour"));
            },
            .shows = [] { return !system().preferences().isDark() && songsShown(QStringLiteral("harbour")); },
            .crop = [] { return searchFrame(); },
        },
        {
            .name = "search-songs-dark",
            // By artist: "lantern" lists both songs of The Lanterns.
            .action = [](Tour &) {
                system().preferences().setDark(true);
                // Search is still open from the step before, so changing the query is enough.
                services->search().setQuery(QStringLiteral("lantern"));
            },
            .shows = [] { return system().preferences().isDark() && songsShown(QStringLiteral("lantern")); },
            .crop = [] { return searchFrame(); },
        },
        {
            .name = "dock-music-menu",
            // A song plays with no Music window: the icon's dot shows and its menu offers Pause.
            .action = [](Tour &) {
                system().overlays().dismissOverlays();
                system().preferences().setDark(false);
                const QList<Track> &library = player().library();
                // The whole library becomes the queue, so there are songs after the first one.
                player().play(library.constFirst(), library);
                Tour::pause(400);
                // The icon's place is worked out after the pause, when the Dock has had time to
                // settle.
                rightClick(window, musicIconCenter());
            },
            .shows = [] { return !system().preferences().isDark() && musicMenuShown(); },
            .crop = [] { return dockFrame(); },
        },
        {
            .name = "dock-music-menu-dark",
            .action = [](Tour &) {
                // The menu left open by the light step is closed and then opened afresh in dark.
                services->menus().close();
                system().preferences().setDark(true);
                Tour::pause(400);
                rightClick(window, musicIconCenter());
            },
            .shows = [] { return system().preferences().isDark() && musicMenuShown(); },
            .crop = [] { return dockFrame(); },
        },
        {
            .name = "menu-now-playing-dark",
            // The capsule in the bar and its dropdown with the paused song's card: the bars rest.
            .action = [](Tour &) {
                services->menus().close();
                // The song stays paused for the rest of the steps, which check for it. Dark is
                // still set from the step before.
                player().pause();
                openBarMenu(window, QStringLiteral("nowPlaying"));
            },
            .shows = [] { return system().preferences().isDark() && !player().isPlaying() && nowPlayingMenuShown(); },
            .crop = [] { return nowPlayingMenuFrame(); },
        },
        {
            .name = "menu-now-playing",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return !system().preferences().isDark() && !player().isPlaying() && nowPlayingMenuShown(); },
            .crop = [] { return nowPlayingMenuFrame(); },
        },
        {
            .name = "menu-bar-now-playing",
            // The capsule alone, its dropdown closed.
            .action = [](Tour &) { menuBar(window)->close(); },
            .shows = [] {
                // The dropdown has to be gone from the tree, not merely closing, or a fading rest
                // of it could be in the picture.
                QQuickItem *item = findItem(window, QStringLiteral("nowPlayingItem"));
                return menuBar(window)->open().isEmpty() && !findItem(window, QStringLiteral("dropdown")) && item
                    && Tour::atRest(item);
            },
            .crop = [] { return QRectF(window->width() - 420, 0, 420, 48); },
        },
    };
}
