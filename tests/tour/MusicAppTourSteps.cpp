/*
 * Tour steps that take the Music app from an empty library to a Home with songs, then to a song's
 * details, and finally close it. A light step does the work and the dark step after it just
 * switches the theme, so each dark step depends on what the light one left behind. The details
 * need the songs written by the Home step, and the last step removes the panel and closes the
 * window.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "MusicLibraryFixture.h"

#include "App/SystemServices.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Goes null by itself when the panel is deleted. It keeps a second panel from being made, and the
// closing step checks it to see that the panel is gone.
QPointer<QQuickItem> g_musicAppDetails;

QRectF musicWindowFrame()
{
    // Without a window state the crop is an empty rectangle. Otherwise a frame at (100, 100) of
    // 800 by 600 moves to (100, 132.5) and then grows on all sides to (64, 102.5) of 872 by 672.
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::music));
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

bool musicAppShows(const QString &objectName, bool dark)
{
    // Looked up afresh on each call, as the item may not exist yet; null simply means not shown.
    // Comparing the theme as well keeps a dark step from being satisfied by the light picture
    // before it.
    QQuickItem *item = findItem(window, objectName);
    return system().preferences().isDark() == dark && item && item->isVisible()
        && windowAtRest(window, AppID::music) && Tour::atRest(item);
}

// The details panel over Music's window, as Now Playing lays it: the first song, its details known.
void showMusicAppDetails()
{
    const QList<Track> &library = services->music().player().library();
    // An empty list has no first song to take. The second test keeps one panel at a time.
    if (library.isEmpty() || g_musicAppDetails)
        return;
    const Track &song = library.constFirst();
    SongInfo info;
    info.album = song.album;
    info.genre = QStringLiteral("Ambient");
    info.releaseDate = QDate(2024, 3, 8);
    info.trackNumber = 3;
    info.trackCount = 12;
    info.duration = 187;
    info.writers = {QStringLiteral("Mira Holt"), QStringLiteral("Jon Aas")};
    info.producers = {QStringLiteral("Lena Berg")};
    info.labels = {QStringLiteral("Harbour Records")};
    info.country = QStringLiteral("NO");
    info.credits = {{QStringLiteral("Mixing"), {QStringLiteral("Cy Park")}},
                    {QStringLiteral("Mastering"), {QStringLiteral("Ola Dahl")}}};
    info.discogsURL = QUrl(QStringLiteral("https://www.discogs.com/"));
    SongInfoStore &store = services->music().songInfo();
    // The details are stored under the song's id before the store is asked to load that same song.
    // The panel's track below carries the same id, which ties the three together.
    store.remember(song.id, info);
    store.load(song);

    QQuickItem *host = findItem(window, QStringLiteral("musicApp"));
    // Without the Music item, or an engine behind it, the function returns with no panel made.
    QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
    if (!engine)
        return;
    QQmlComponent component(engine);
    component.setData("import OrvoOS\nSongInfoPanel { objectName: \"musicAppDetails\" }", QUrl());
    // Created in the context of the Music item, so names that resolve there resolve in the panel
    // too.
    auto *panel = qobject_cast<QQuickItem *>(component.create(qmlContext(host)));
    if (!panel)
        return;
    // This sets the visual parent, not the owner: the panel is not destroyed with its host, and
    // the closing step deletes it.
    panel->setParentItem(host);
    // Copied once; the panel does not follow a later resize of the host.
    panel->setSize(host->size());
    panel->setProperty("track", QVariantMap{{QStringLiteral("id"), song.id},
                                            {QStringLiteral("title"), song.title},
                                            {QStringLiteral("artist"), song.artist},
                                            {QStringLiteral("artwork"), song.artwork}});
    g_musicAppDetails = panel;
}

} // namespace

QList<Tour::Step> musicAppTourSteps()
{
    return {
        {
            .name = "music-app-empty",
            // Music opened on an empty library: Home offers to add music.
            .action = [](Tour &) {
                system().preferences().setDark(false);
                system().windows().open(AppID::music);
            },
            .shows = [] { return musicAppShows(QStringLiteral("emptyLibrary"), false); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-empty-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return musicAppShows(QStringLiteral("emptyLibrary"), true); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-home",
            // Songs arrive in the Music folder; Home features the first, its cover drawn.
            .action = [](Tour &) {
                system().preferences().setDark(false);
                // The files must be on disk before the rescan reads the folder. The wait for all
                // five songs follows because the featured song and the details step both draw on
                // the library.
                MusicLibraryFixture::write(AppPaths::music().toLocalFile());
                services->music().library().rescanLibrary();
                Tour::waitFor([] { return services->music().player().library().size() == 5; });
            },
            .shows = [] { return musicAppShows(QStringLiteral("featuredSong"), false); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-home-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return musicAppShows(QStringLiteral("featuredSong"), true); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-details",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                showMusicAppDetails();
            },
            .shows = [] { return musicAppShows(QStringLiteral("songInfoCard"), false); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-details-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return musicAppShows(QStringLiteral("songInfoCard"), true); },
            .crop = [] { return musicWindowFrame(); },
        },
        {
            .name = "music-app-closed",
            // Leaves the desktop as the next part expects it: no panel, Music closed.
            .action = [](Tour &) {
                // Deleting null does nothing, so this also holds when no panel was ever made.
                delete g_musicAppDetails.data();
                system().preferences().setDark(false);
                system().windows().close(WindowKey::app(AppID::music));
            },
            .shows = [] { return !g_musicAppDetails && windowFolded(window, AppID::music); },
        },
    };
}
