/*
 * Tour steps that walk through Music's library: empty, songs, a context menu, a removal question,
 * then albums, artists and playlists and one page of each. lightAndDark() turns each state into
 * two steps, of which just the light one acts. The steps form one chain, each starting from the
 * songs, menu, dialog, playlist or page an earlier one left, so they cannot be reordered freely.
 * They drive the app through its page model and browser and partly by real clicks and keys.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "MusicLibraryFixture.h"

#include "App/SystemServices.h"
#include "Apps/Music/Library/LibraryPageModel.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace TourScene;

namespace {

QRectF libraryWindowFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::music));
    // Adds 36 on the left and right, 30 above and 42 below, so 800 by 600 is cropped as 872 by
    // 672. A window without a state gives an empty rectangle.
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

LibraryPageModel *libraryPage()
{
    QQuickItem *library = findItem(window, QStringLiteral("musicLibrary"));
    // Null while the library page is not there, so callers that may run early have to check.
    return library ? library->findChild<LibraryPageModel *>() : nullptr;
}

LibraryBrowser *libraryBrowser()
{
    LibraryPageModel *page = libraryPage();
    return page ? page->browser() : nullptr;
}

bool libraryShows(const QString &objectName)
{
    QQuickItem *item = findItem(window, objectName);
    return item && item->isVisible() && windowAtRest(window, AppID::music) && Tour::atRest(item);
}

// The song rows on screen, top to bottom.
QList<QQuickItem *> libraryRows()
{
    QList<QQuickItem *> rows;
    // The test never reports a match, so the search does not stop at the first row; the rows are
    // gathered on the side.
    findItem(window->contentItem(), [&rows](const QQuickItem *item) {
        if (item->objectName() == u"songEntry" && item->isVisible())
            rows.append(const_cast<QQuickItem *>(item));
        return false;
    });
    // Items need not be visited in screen order, and the song menu step counts rows from the top.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return rows;
}

void openRoute(const std::function<void(LibraryBrowser &)> &go)
{
    if (LibraryBrowser *browser = libraryBrowser())
        go(*browser);
    // Waiting for the slide to start first keeps the pause from running out before the page has
    // begun to move.
    Tour::waitFor([] { return libraryBrowser() && libraryBrowser()->slide() != MotionKit::Slide::none; }, 2000);
    Tour::pause(700);
}

// Each state pictured light, then dark.
QList<Tour::Step> lightAndDark(const QString &name, const std::function<void(Tour &)> &action,
                               const QString &shown)
{
    // The action is copied into the step, since the steps run after this function has returned.
    // The dark step does not repeat it, so actions that create or type something happen once.
    return {
        {
            .name = name,
            .action = [action](Tour &tour) {
                system().preferences().setDark(false);
                action(tour);
            },
            .shows = [shown] { return !system().preferences().isDark() && libraryShows(shown); },
            .crop = [] { return libraryWindowFrame(); },
        },
        {
            .name = name + QStringLiteral("-dark"),
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [shown] { return system().preferences().isDark() && libraryShows(shown); },
            .crop = [] { return libraryWindowFrame(); },
        },
    };
}

} // namespace

QList<Tour::Step> musicLibraryTourSteps()
{
    QList<Tour::Step> steps;
    steps += lightAndDark(QStringLiteral("music-library-empty"), [](Tour &) {
        // After the whole tour's earlier parts the Music folder holds their songs.
        for (const MusicLibraryFixture::Song &song : MusicLibraryFixture::songs())
            QFile::remove(AppPaths::music().toLocalFile() + u'/' + song.file);
        // The rescan comes after the files are gone. Removing a file that is not there merely
        // fails, so this also works on a folder without the songs.
        services->music().library().rescanLibrary();
        Tour::waitFor([] { return services->music().player().library().isEmpty(); });
        // Chosen before the window opens, so Music comes up on the library page.
        system().pages().setMusicPage(MusicPage::library);
        system().windows().open(AppID::music);
    }, QStringLiteral("emptyLibrary"));
    steps += lightAndDark(QStringLiteral("music-library-songs"), [](Tour &) {
        MusicLibraryFixture::write(AppPaths::music().toLocalFile());
        services->music().library().rescanLibrary();
        Tour::waitFor([] { return services->music().player().library().size() == 5; });
        if (LibraryBrowser *browser = libraryBrowser())
            browser->setMode(QStringLiteral("songs"));
        // The library holding five songs does not yet mean that five rows are on screen, so both
        // are waited for before the rows are used.
        Tour::waitFor([] { return libraryRows().size() == 5; });
        LibraryPageModel *page = libraryPage();
        page->click(0, false, false);
        page->click(2, true, false);
    }, QStringLiteral("songList"));
    steps += lightAndDark(QStringLiteral("music-library-song-menu"), [](Tour &) {
        // Index 1 is the second row from the top, and the songs step has made sure of five. The
        // point lies 120 across and 20 down in that row, turned into scene coordinates.
        rightClick(window, libraryRows().at(1)->mapToScene({120, 20}));
        // The row can be looked up and clicked only once the menu is open.
        Tour::waitFor([] { return contextMenuOpen(window, QStringLiteral("Add to Playlist")); });
        click(window, menuRow(window->contentItem(), QStringLiteral("Add to Playlist")));
    }, QStringLiteral("menuRow"));
    steps += lightAndDark(QStringLiteral("music-library-removal"), [](Tour &) {
        // The menus left open by the previous step have to go before the removal question is
        // asked.
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(window, Qt::Key_Escape);
        Tour::pause(400);
        libraryPage()->removeSelection();
    }, QStringLiteral("confirmDialog"));
    steps += lightAndDark(QStringLiteral("music-library-albums"), [](Tour &) {
        // Answers the open question with no, so the songs stay in the library for the steps that
        // follow.
        services->confirm().answer(false);
        // Makes a playlist of the first two songs, which the playlists step and the playlist page
        // step show later.
        services->music().playlists()->create(services->music().player().library().mid(0, 2));
        libraryBrowser()->setMode(QStringLiteral("albums"));
    }, QStringLiteral("albumCell"));
    steps += lightAndDark(QStringLiteral("music-library-artists"), [](Tour &) {
        libraryBrowser()->setMode(QStringLiteral("artists"));
    }, QStringLiteral("artistRow"));
    steps += lightAndDark(QStringLiteral("music-library-playlists"), [](Tour &) {
        libraryBrowser()->setMode(QStringLiteral("playlists"));
    }, QStringLiteral("playlistRow"));
    steps += lightAndDark(QStringLiteral("music-library-album"), [](Tour &) {
        // The step before left the playlists showing, so the albums are selected again before one
        // is opened.
        libraryBrowser()->setMode(QStringLiteral("albums"));
        const QList<Album> albums = libraryBrowser()->albums();
        // Capturing the list by reference is fine here, because openRoute() calls the function
        // before it returns. The list must not be empty.
        openRoute([&albums](LibraryBrowser &b) { b.openAlbum(albums.constLast().id); });
    }, QStringLiteral("albumHeader"));
    steps += lightAndDark(QStringLiteral("music-library-artist"), [](Tour &) {
        // Takes the artist from the album that is open, so it must follow the album step.
        openRoute([](LibraryBrowser &b) { b.openAlbumArtist(b.shownAlbum()->id); });
    }, QStringLiteral("artistHero"));
    steps += lightAndDark(QStringLiteral("music-library-playlist"), [](Tour &) {
        // Relies on the playlist made in the albums step; an empty list would have no first entry.
        const QUuid id = services->music().playlists()->all().constFirst().id;
        openRoute([id](LibraryBrowser &b) { b.openPlaylist(id.toString()); });
        Tour::waitFor([] { return libraryShows(QStringLiteral("playlistNameField")); });
        QQuickItem *field = findItem(window, QStringLiteral("playlistNameField"));
        click(window, field);
        // Moves the cursor behind the existing name, so the typed words are added to it.
        QTest::keyClick(window, Qt::Key_End);
        // One key click per character; toLatin1() limits the text to Latin-1 characters.
        for (const QChar c : QStringLiteral(" for the Coast"))
            QTest::keyClick(window, c.toLatin1());
    }, QStringLiteral("playlistHeader"));
    // Added directly and not through lightAndDark(), as a closed window has no dark picture to
    // take.
    steps.append({
        .name = QStringLiteral("music-library-closed"),
        .action = [](Tour &) {
            system().preferences().setDark(false);
            // Sent while the window is still open, since the step before ended with typing in the
            // name field.
            QTest::keyClick(window, Qt::Key_Escape);
            system().windows().close(WindowKey::app(AppID::music));
        },
        .shows = [] { return windowFolded(window, AppID::music); },
    });
    return steps;
}
