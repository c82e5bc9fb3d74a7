/*
 * Connects the library browser to the lists and page data that QML shows. start builds the browser
 * once the component is complete, the browsing is ready and the engine's services are there. From
 * then on each change of what is shown runs refresh, which takes a snapshot of the song list and
 * refills every row model, while album, artist and playlist build their maps when read. Clicks and
 * playlist actions work on that same snapshot, so a row number means the song the user sees.
 */
#include "Apps/Music/Library/LibraryPageModel.h"

#include "Apps/Music/Library/LibraryRows.h"
#include "Core/Localization/Localization.h"
#include "Model/Files/FileOperations.h"
#include "Model/Music/Browse/AlbumDetails.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Browse/LibraryOrder.h"
#include "Model/Music/Browse/LibrarySongActions.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Lookup/FavouriteArtists.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QRandomGenerator>

#include <utility>

namespace {

// The artist page lists this many songs at most; more than that turns on showAll.
constexpr int kLibraryArtistPageSongs = 10;

QString libraryCountText(qsizetype n)
{
    // 1 gives “1 song”; 0 and 12 give “0 songs” and “12 songs”.
    return n == 1 ? L(QStringLiteral("1 song")) : LF(QStringLiteral("%lld songs"), {n});
}

// What Artwork draws: the song's id and picture; null for a song without a picture of its own.
QVariant libraryCover(const Track *track, bool placeholderToo = true)
{
    // With placeholderToo false the placeholder counts as no picture, so a caller can look further
    // for a real one. By default it is returned like any other artwork.
    if (!track || (!placeholderToo && track->artwork == QStringView(MusicFiles::kPlaceholderArtwork)))
        return {};
    return QVariantMap{{QStringLiteral("id"), track->id}, {QStringLiteral("artwork"), track->artwork}};
}

QVariantMap librarySongRow(const Track &track, int number)
{
    QString subtitle = LibraryBrowser::shownName(track.artist);
    // Number 0 marks a list without numbers, where the album is added as “Artist · Album”.
    // Numbered rows show the artist alone.
    if (number == 0 && !track.album.isEmpty())
        subtitle += QStringLiteral(" · ") + track.album;
    return {{QStringLiteral("id"), track.id},
            {QStringLiteral("title"), track.title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("artwork"), track.artwork},
            {QStringLiteral("length"), track.length},
            {QStringLiteral("number"), number}};
}

QVariantMap libraryAlbumCell(const Album &album)
{
    return {{QStringLiteral("id"), album.id},
            {QStringLiteral("name"), LibraryBrowser::shownName(album.name)},
            {QStringLiteral("artist"), LibraryBrowser::shownName(album.artist)},
            {QStringLiteral("cover"), libraryCover(&album.cover())}};
}

} // namespace

// The row models are children of this object and stay the same for its whole life; refresh just
// changes what they hold.
LibraryPageModel::LibraryPageModel(QObject *parent)
    : QObject(parent)
    , m_songRows(new LibraryRows(this))
    , m_albumRows(new LibraryRows(this))
    , m_artistAlbumRows(new LibraryRows(this))
    , m_artistRows(new LibraryRows(this))
    , m_playlistRows(new LibraryRows(this))
{
}

// The rows' functions read the browser: they are emptied before it goes.
LibraryPageModel::~LibraryPageModel()
{
    // As children, the row models are deleted by the QObject base, after the members and so after
    // the browser. Resetting them to no rows drops the functions that still refer to it.
    for (LibraryRows *rows : {m_songRows, m_albumRows, m_artistAlbumRows, m_artistRows, m_playlistRows})
        rows->reset(0, {});
}

void LibraryPageModel::setBrowsing(LibraryBrowsing *browsing)
{
    if (browsing == m_browsing)
        return;
    m_browsing = browsing;
    Q_EMIT browsingChanged();
    if (m_browsing)
        connect(m_browsing, &LibraryBrowsing::readyChanged, this, &LibraryPageModel::start);
    // Tried at once as well, because the browsing may be ready already.
    start();
}

void LibraryPageModel::componentComplete()
{
    m_complete = true;
    start();
}

void LibraryPageModel::start()
{
    // Reached from componentComplete, setBrowsing and readyChanged, in whatever order these come.
    // The first call that finds everything in place goes on, and the test of m_browser keeps later
    // ones from building a second browser.
    if (m_browser || !m_complete || !m_browsing || !m_browsing->ready())
        return;
    SystemState *system = m_system.of(this);
    ConfirmCenter *confirm = m_confirm.of(this);
    FileOperations *files = m_files.of(this);
    // Nothing has been changed yet, so a later call can try again.
    if (!system || !confirm || !files)
        return;
    const LibraryBrowsing::Setup &area = m_browsing->setup();
    Playlists &playlists = *m_browsing->playlists();
    MusicPlayer &player = area.player;
    // Set before the browser is built, because its setup takes these actions by reference.
    m_actions = &m_browsing->songActions(*files);
    m_browser = std::make_unique<LibraryBrowser>(LibraryBrowser::Setup{
        system->pages(), area.defaults, area.clock, playlists, *m_actions, *confirm,
        [&player]() -> const QList<Track> & { return player.library(); }, area.ownMusic});
    LibraryBrowser *browser = m_browser.get();
    // Page changes the browser hands over wait here until proceedNavigation. Three held changes
    // give one signal, sent for the first.
    browser->holdNavigation = [this](std::function<void()> change) {
        m_heldNavigation.append(std::move(change));
        if (m_heldNavigation.size() == 1)
            Q_EMIT navigationHeld();
    };
    // The library reports to the browser, not to this model; refresh hears of it through the
    // browser's shownChanged.
    connect(&area.library, &PlayerLibrary::libraryRevisionChanged, browser, &LibraryBrowser::libraryChanged);
    connect(browser, &LibraryBrowser::shownChanged, this, &LibraryPageModel::refresh);
    connect(&area.favourites, &FavouriteArtists::namesChanged, this, &LibraryPageModel::refresh);
    // A picture that arrives replaces the fallback where it is shown; the lists keep their rows.
    connect(&area.photos, &ArtistPhotos::knownChanged, m_artistRows, &LibraryRows::rowsChanged);
    connect(&area.photos, &ArtistPhotos::knownChanged, this, &LibraryPageModel::artistPhotoChanged);
    // A new selection goes straight to the song rows, without a refresh of the page.
    connect(browser, &LibraryBrowser::selectionChanged, m_songRows, &LibraryRows::selectionChanged);
    m_browsing->setShown(browser);
    // Filled before readyChanged goes out, so that whoever reacts to it finds the rows in place.
    refresh();
    Q_EMIT readyChanged();
}

bool LibraryPageModel::numbered() const
{
    if (!m_browser)
        return false;
    const QString page = m_browser->page();
    // These two pages show a song's position; elsewhere rows carry number 0.
    return page == QLatin1String("album") || page == QLatin1String("playlist");
}

// Needs a browser; start connects it only after making one. Lists that do not belong to the shown
// page are reset to no rows, so none keeps entries from an earlier page.
void LibraryPageModel::refresh()
{
    LibraryBrowser &browser = *m_browser;
    // Stored before the rows are reset, because their functions read m_list whenever a row is
    // asked for. It also has to stay in step with the rows, since click, doubleClick and songMenu
    // use it with their row numbers.
    m_list = browser.shownList();
    const bool withNumbers = numbered();
    // On an album page row 0 gets number 1; in the plain song list it gets 0. The selected ids are
    // looked up at each call, so a changed selection needs no new rows.
    m_songRows->reset(int(m_list.tracks.size()),
        [this, withNumbers](int row) { return librarySongRow(m_list.tracks.at(row), withNumbers ? row + 1 : 0); },
        [this, &browser](int row) { return browser.songs().selection().ids.contains(m_list.tracks.at(row).id); });

    const bool root = browser.page() == QLatin1String("root");
    const LibraryBrowser::Mode mode = browser.modeValue();
    // The row function shares ownership of the list, which therefore lives as long as the rows use
    // it and is not copied along with the function.
    const auto albums = std::make_shared<QList<Album>>(root && mode == LibraryBrowser::Mode::albums
                                                           ? browser.filteredAlbums() : QList<Album>());
    m_albumRows->reset(int(albums->size()), [albums](int row) { return libraryAlbumCell(albums->at(row)); });

    // The page is tested first, and the browser may still have no artist to show; either way the
    // list is empty.
    const Artist *shownArtist = browser.page() == QLatin1String("artist") ? browser.shownArtist() : nullptr;
    const auto artistAlbums = std::make_shared<QList<Album>>(shownArtist ? browser.albumsOf(*shownArtist) : QList<Album>());
    m_artistAlbumRows->reset(int(artistAlbums->size()), [artistAlbums](int row) { return libraryAlbumCell(artistAlbums->at(row)); });

    const auto artists = std::make_shared<QList<Artist>>(root && mode == LibraryBrowser::Mode::artists
                                                             ? browser.filteredArtists() : QList<Artist>());
    FavouriteArtists &favourites = m_browsing->setup().favourites;
    ArtistPhotos &photos = m_browsing->setup().photos;
    // Favourite and photo are looked up when a row is read, not here. That is why a photo that
    // arrives needs only rowsChanged. A photo not cached gives an empty string, and a placeholder
    // cover gives null.
    m_artistRows->reset(int(artists->size()), [artists, &favourites, &photos](int row) {
        const Artist &artist = artists->at(row);
        return QVariantMap{{QStringLiteral("name"), artist.name},
                           {QStringLiteral("shownName"), LibraryBrowser::shownName(artist.name)},
                           {QStringLiteral("count"), libraryCountText(artist.tracks.size())},
                           {QStringLiteral("favourite"), favourites.contains(artist.name)},
                           {QStringLiteral("photo"), photos.cached(artist.name, QString()).value_or(QString())},
                           {QStringLiteral("cover"), libraryCover(artist.cover(), false)}};
    });

    // Unlike albums and artists, the playlists are filled on the root page in every mode.
    const auto playlists = std::make_shared<QList<Playlist>>(root ? browser.filteredPlaylists() : QList<Playlist>());
    Playlists &store = *m_browsing->playlists();
    m_playlistRows->reset(int(playlists->size()), [playlists, &store](int row) {
        const Playlist &playlist = playlists->at(row);
        const bool favourites = playlist.id == Playlists::favouriteSongsID;
        QVariant cover;
        if (!favourites) {
            // Takes the first song with a picture of its own: after two placeholders, the third
            // song's. If there is none, the cover stays null.
            for (const Track &track : store.tracks(playlist.id)) {
                if ((cover = libraryCover(&track, false)).isValid())
                    break;
            }
        }
        return QVariantMap{{QStringLiteral("id"), playlist.id.toString(QUuid::WithoutBraces)},
                           {QStringLiteral("name"), playlist.name},
                           {QStringLiteral("count"), libraryCountText(playlist.songs.size())},
                           {QStringLiteral("favourites"), favourites},
                           {QStringLiteral("cover"), cover}};
    });
    // Sent once all the rows are in place, so the page maps are read together with the new lists.
    // The artist's photo has its own signal, which lets an arriving photo update alone.
    Q_EMIT pageDataChanged();
    Q_EMIT artistPhotoChanged();
}

QVariantMap LibraryPageModel::album() const
{
    const Album *shown = m_browser && m_browser->page() == QLatin1String("album") ? m_browser->shownAlbum() : nullptr;
    if (!shown)
        return {};
    const Localization *localization = m_localization.of(this);
    // Without a localization service the host's formats are used.
    const FormatLocale locale = localization ? localization->formatLocale() : FormatLocale::host();
    return {{QStringLiteral("id"), shown->id},
            {QStringLiteral("name"), LibraryBrowser::shownName(shown->name)},
            {QStringLiteral("artist"), LibraryBrowser::shownName(shown->artist)},
            {QStringLiteral("details"), albumDetails(*shown, locale)},
            {QStringLiteral("cover"), libraryCover(&shown->cover())}};
}

QVariantMap LibraryPageModel::artist() const
{
    const Artist *shown = m_browser && m_browser->page() == QLatin1String("artist") ? m_browser->shownArtist() : nullptr;
    if (!shown)
        return {};
    // playArtistSong sorts by the same rule, so an index into these rows names the same song
    // there. Change both together.
    const QList<Track> songs = MusicLibraryOrder::sortedByTitle(shown->tracks, m_browser->collator());
    QVariantList rows;
    // 25 songs give 10 rows and showAll; exactly 10 give 10 rows without it.
    for (qsizetype i = 0; i < std::min<qsizetype>(songs.size(), kLibraryArtistPageSongs); ++i) {
        const Track &track = songs.at(i);
        rows.append(QVariantMap{{QStringLiteral("id"), track.id},
                                {QStringLiteral("title"), track.title},
                                {QStringLiteral("album"), track.album.isEmpty() ? L(QStringLiteral("Unknown Album")) : track.album},
                                {QStringLiteral("artwork"), track.artwork}});
    }
    const bool favourite = m_browsing->setup().favourites.contains(shown->name);
    // The key is the name as stored, which favourites and photos are looked up by; the name beside
    // it is the form for display.
    return {{QStringLiteral("key"), shown->name},
            {QStringLiteral("name"), LibraryBrowser::shownName(shown->name)},
            {QStringLiteral("songs"), rows},
            {QStringLiteral("showAll"), songs.size() > kLibraryArtistPageSongs},
            {QStringLiteral("favourite"), favourite},
            {QStringLiteral("cover"), libraryCover(shown->cover())}};
}

QString LibraryPageModel::artistPhoto() const
{
    const Artist *shown = m_browser && m_browser->page() == QLatin1String("artist") ? m_browser->shownArtist() : nullptr;
    if (!shown)
        return {};
    ArtistPhotos &photos = m_browsing->setup().photos;
    // The wide picture is preferred, then the plain one, then an empty string. A wide entry that
    // is cached but empty still counts as the answer.
    if (const std::optional<QString> wide = photos.cached(shown->name, QStringLiteral("wide:")))
        return *wide;
    return photos.cached(shown->name, QString()).value_or(QString());
}

QVariantMap LibraryPageModel::playlist() const
{
    // The id comes from the snapshot that also supplies the songs, so both describe the same
    // playlist.
    if (!m_browser || m_browser->page() != QLatin1String("playlist") || !m_list.playlist)
        return {};
    const QUuid id = *m_list.playlist;
    // Looked up again by id, because the playlist may have been deleted since the snapshot was
    // taken; the map is then empty.
    const std::optional<Playlist> shown = (*m_browsing->playlists())[id];
    if (!shown)
        return {};
    const bool favourites = id == Playlists::favouriteSongsID;
    QVariant cover;
    // The favourites get no cover, here as in the playlist rows.
    if (!favourites) {
        for (const Track &track : m_list.tracks) {
            if ((cover = libraryCover(&track, false)).isValid())
                break;
        }
    }
    const QString hint = favourites ? L(QStringLiteral("No favourite songs yet."))
        : L(QStringLiteral("Add songs from Songs or Albums: right-click a song and choose Add to Playlist."));
    // Count and empty follow the songs in the snapshot, whereas the rows on the root page count
    // the playlist's stored entries.
    return {{QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), shown->name},
            {QStringLiteral("count"), libraryCountText(m_list.tracks.size())},
            {QStringLiteral("empty"), m_list.tracks.isEmpty()},
            {QStringLiteral("favourites"), favourites},
            {QStringLiteral("hint"), hint},
            {QStringLiteral("cover"), cover}};
}

void LibraryPageModel::click(int row, bool shift, bool command)
{
    // A row from before a refresh may lie past the end of the new list, so it is checked against
    // the snapshot and ignored if it does not fit.
    if (m_browser && row >= 0 && row < m_list.tracks.size())
        m_browser->songs().click(m_list.tracks.at(row), m_list.tracks, shift, command);
}

void LibraryPageModel::doubleClick(int row)
{
    // Hands over the whole snapshot, not just its tracks as click does.
    if (m_browser && row >= 0 && row < m_list.tracks.size())
        m_browser->songs().doubleClick(m_list.tracks.at(row), m_list);
}

MenuItems LibraryPageModel::songMenu(int row)
{
    return m_browser ? MenuItems{m_browser->songs().menu(row, m_list)} : MenuItems{};
}

void LibraryPageModel::selectAll()
{
    if (m_browser)
        m_browser->selectAll();
}

void LibraryPageModel::removeSelection()
{
    if (m_browser)
        m_browser->removeSelection();
}

void LibraryPageModel::play(const QList<Track> &tracks, bool shuffle)
{
    // Has to come first: an empty list has no first song and no random index.
    if (tracks.isEmpty())
        return;
    // For 12 tracks the random index runs from 0 to 11. Without shuffle the list starts at its
    // top.
    const Track &first = shuffle ? tracks.at(QRandomGenerator::global()->bounded(int(tracks.size()))) : tracks.constFirst();
    // The player builds its play order in the shuffle mode set before the song starts.
    m_browsing->setup().player.setShuffle(shuffle);
    m_actions->play(first, tracks);
}

void LibraryPageModel::playAlbum(bool shuffle)
{
    if (const Album *shown = m_browser ? m_browser->shownAlbum() : nullptr)
        play(shown->tracks, shuffle);
}

void LibraryPageModel::playArtist(bool shuffle)
{
    // Sorted as on the artist page, so playing without shuffle begins with the first song listed
    // there.
    if (const Artist *shown = m_browser ? m_browser->shownArtist() : nullptr)
        play(MusicLibraryOrder::sortedByTitle(shown->tracks, m_browser->collator()), shuffle);
}

void LibraryPageModel::playArtistSong(int index)
{
    const Artist *shown = m_browser ? m_browser->shownArtist() : nullptr;
    if (!shown)
        return;
    const QList<Track> songs = MusicLibraryOrder::sortedByTitle(shown->tracks, m_browser->collator());
    // The index counts through all the artist's songs, not just the ten on the page. Unlike play,
    // this leaves the shuffle mode as it is.
    if (index >= 0 && index < songs.size())
        m_actions->play(songs.at(index), songs);
}

void LibraryPageModel::toggleFavouriteArtist()
{
    // Toggles the stored name, not the one displayed. The change of names then refreshes the page.
    if (const Artist *shown = m_browser ? m_browser->shownArtist() : nullptr)
        m_browsing->setup().favourites.toggle(shown->name);
}

void LibraryPageModel::playPlaylist(bool shuffle)
{
    // An empty playlist is turned away in play.
    if (m_browser && m_list.playlist)
        play(m_list.tracks, shuffle);
}

void LibraryPageModel::renamePlaylist(const QString &name)
{
    // The favourites are a fixed playlist and keep their name; deletePlaylist leaves them alone
    // too.
    if (m_browser && m_list.playlist && *m_list.playlist != Playlists::favouriteSongsID)
        m_browsing->playlists()->rename(*m_list.playlist, name);
}

void LibraryPageModel::deletePlaylist()
{
    if (!m_browser || !m_list.playlist || *m_list.playlist == Playlists::favouriteSongsID)
        return;
    const QUuid id = *m_list.playlist;
    // The name is needed for the question, so a playlist that is already gone asks nothing.
    const std::optional<Playlist> shown = (*m_browsing->playlists())[id];
    ConfirmCenter *confirm = m_confirm.of(this);
    if (!shown || !confirm)
        return;
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = LF(QStringLiteral("Delete “%@”?"), {shown->name});
    request.message = L(QStringLiteral("The songs stay in your library."));
    request.confirm = L(QStringLiteral("Delete"));
    request.icon = QStringLiteral("trash");
    // Runs later, when the user confirms, so it keeps the id asked about and not whatever m_list
    // holds by then. Both pointers are guarded: if this model has gone, the playlist is still
    // deleted and just the step back is left out.
    request.action = [self = QPointer<LibraryPageModel>(this), playlists = QPointer<Playlists>(m_browsing->playlists()), id] {
        if (playlists)
            playlists->deletePlaylist(id);
        if (self && self->m_browser)
            self->m_browser->pop();
    };
    confirm->setRequest(request);
}

void LibraryPageModel::proceedNavigation()
{
    // The queue is emptied before the changes run. One that holds a further navigation thus starts
    // a new batch, with its own signal, instead of growing the list being walked.
    for (const std::function<void()> &change : std::exchange(m_heldNavigation, {}))
        change();
}
