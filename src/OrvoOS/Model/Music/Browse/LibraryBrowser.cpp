/*
 * Holds the music library grouped into albums, artists and a list by title, and works out from it
 * what the library page shows. The open page lives in PageRequests and is looked up in the grouped
 * lists whenever it is asked for, so a page whose target has vanished falls back to another. A
 * library change is grouped, on a worker when large, then put in place by apply; push and pop go
 * through navigate. Both paths set m_routing while they write the page fields, so that changed
 * announces one page change instead of several.
 */
#include "Model/Music/Browse/LibraryBrowser.h"

#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/IdleThreads.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Music/Browse/LibraryCollator.h"
#include "Model/Music/Browse/LibraryOrder.h"
#include "Model/Music/Browse/LibrarySearch.h"
#include "Model/Music/Library/FoldedName.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/SystemState/PageRequests.h"
#include "Platform/UserDefaults.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace {

// mode() indexes this table by the enum's value, so the entries must follow the enum's order. The
// names are also what is stored in the defaults: renaming one makes a stored choice unknown.
constexpr std::array<std::pair<LibraryBrowser::Mode, const char *>, 4> kModes{{
    {LibraryBrowser::Mode::songs, "songs"},
    {LibraryBrowser::Mode::albums, "albums"},
    {LibraryBrowser::Mode::artists, "artists"},
    {LibraryBrowser::Mode::playlists, "playlists"},
}};

// An unknown name gives nothing: the constructor then falls back to albums, and setMode ignores
// the call.
std::optional<LibraryBrowser::Mode> modeFromRaw(const QString &raw)
{
    for (const auto &[mode, name] : kModes) {
        if (raw == QLatin1String(name))
            return mode;
    }
    return std::nullopt;
}

// "1 song" for one, "%lld songs" for any other count, zero included.
QString counted(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? L(one) : LF(many, {n});
}

} // namespace

LibraryBrowser::LibraryBrowser(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
    , m_collator(std::make_unique<LibraryCollator>(setup.locale))
    , m_songs({setup.playlists, setup.actions, setup.confirm, setup.library, setup.ownMusic})
    , m_grouper(std::make_unique<QThreadPool>())
{
    // With one thread, groupings queue up and run one after another rather than competing for the
    // processor.
    m_grouper->setMaxThreadCount(1);
    endIdleThreadsSoon(*m_grouper);
    m_mode = modeFromRaw(m_setup.defaults.stringValue(QLatin1String(kModeKey)).value_or(QString()))
                 .value_or(Mode::albums);
    // The revision rises before the signal, so a listener that reads it sees the new number.
    m_songs.selectionChanged = [this] {
        ++m_selectionRevision;
        Q_EMIT selectionChanged();
    };
    // These fields can also be set from outside this class. While navigate or apply writes them,
    // m_routing mutes the handler, as both report the change themselves at the end.
    for (auto signal : {&PageRequests::musicOpenAlbumChanged, &PageRequests::musicOpenArtistChanged,
                        &PageRequests::musicArtistAllSongsChanged, &PageRequests::musicOpenPlaylistChanged}) {
        connect(&m_setup.pages, signal, this, [this] {
            if (!m_routing)
                changed(false, true);
        });
    }
    for (auto signal : {&Playlists::allChanged, &Playlists::favouriteIDsChanged}) {
        connect(&m_setup.playlists, signal, this, [this] { changed(true, true); });
    }
    // The first grouping runs right here whatever the library's size, so the lists are filled
    // before anyone can read them.
    LibraryGrouping grouping = LibraryGrouping::of(m_setup.library(), *m_collator);
    m_albums = std::move(grouping.albums);
    m_artists = std::move(grouping.artists);
    m_byTitle = std::move(grouping.byTitle);
}

// Destroying the thread pool waits for a grouping that is still running.
LibraryBrowser::~LibraryBrowser() = default;

// shownChanged follows every change and comes last, after the more specific signals.
void LibraryBrowser::changed(bool content, bool page)
{
    if (content)
        Q_EMIT contentChanged();
    if (page)
        Q_EMIT pageChanged();
    Q_EMIT shownChanged();
}

QString LibraryBrowser::mode() const
{
    return QString::fromLatin1(kModes[size_t(m_mode)].second);
}

void LibraryBrowser::setMode(const QString &raw)
{
    const std::optional<Mode> mode = modeFromRaw(raw);
    // Choosing the current mode again must not clear the selection or write the defaults.
    if (!mode || *mode == m_mode)
        return;
    m_mode = *mode;
    m_setup.defaults.set(QLatin1String(kModeKey), raw);
    m_songs.clear();
    Q_EMIT modeChanged();
    changed(true, true);
}

void LibraryBrowser::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    // Only the content changes: a search filters the root lists and leaves the open page alone.
    changed(true, false);
}

// Strips spaces and tabs at both ends and keeps those inside: a query of blanks alone becomes
// empty, which the filters take as no search.
QString LibraryBrowser::trimmedQuery() const
{
    qsizetype start = 0;
    qsizetype end = m_query.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(m_query.at(start)))
        ++start;
    while (end > start && blank(m_query.at(end - 1)))
        --end;
    return m_query.mid(start, end - start);
}

void LibraryBrowser::libraryChanged()
{
    // Counted for small libraries as well, so that a worker result still on its way is outdated by
    // a grouping done directly.
    const int grouping = ++m_groupings;
    const QList<Track> library = m_setup.library();
    if (library.size() < m_setup.groupOnWorkerFrom) {
        apply(LibraryGrouping::of(library, *m_collator));
        return;
    }
    // The collator is not shared between threads: the worker makes its own of the same locale.
    whenDone(QtConcurrent::run(m_grouper.get(), [library, locale = m_setup.locale] {
        return LibraryGrouping::of(library, LibraryCollator(locale));
    }), this, [this, grouping](const LibraryGrouping &grouped) {
        // If change 5 arrives while grouping 4 is running, the result of 4 finds m_groupings at 5
        // and is dropped; otherwise an old library could replace a newer one.
        if (grouping == m_groupings)
            apply(grouped);
    });
}

void LibraryBrowser::apply(LibraryGrouping grouping)
{
    m_albums = std::move(grouping.albums);
    m_artists = std::move(grouping.artists);
    m_byTitle = std::move(grouping.byTitle);
    // The remembered search result was taken from the previous title list.
    m_songsFilter.reset();
    m_songs.prune(m_setup.library());
    PageRequests &pages = m_setup.pages;
    // Read before any page is closed, to tell below whether this update closed one.
    const LibraryRoute before = current();
    {
        // The guard ends with this block, before changed below sends the single announcement.
        // Artists are matched by name and albums by id, the same keys that the page requests hold.
        const QScopedValueRollback routing(m_routing, true);
        if (const auto album = pages.musicOpenAlbum()) {
            if (std::none_of(m_albums.cbegin(), m_albums.cend(), [&](const Album &a) { return a.id == *album; }))
                pages.setMusicOpenAlbum(std::nullopt);
        }
        if (const auto artist = pages.musicOpenArtist()) {
            if (std::none_of(m_artists.cbegin(), m_artists.cend(), [&](const Artist &a) { return a.name == *artist; }))
                pages.setMusicOpenArtist(std::nullopt);
        }
    }
    // Closing a page that vanished is no navigation: the next page shows without a slide.
    if (current() != before)
        setSlide(MotionKit::Slide::none);
    changed(true, true);
}

QList<Track> LibraryBrowser::filteredSongs() const
{
    const QString q = trimmedQuery();
    if (q.isEmpty())
        return m_byTitle;
    // The page reads the list several times per keystroke (count, list, no-results text).
    if (m_songsFilter && m_songsFilter->first == q)
        return m_songsFilter->second;
    const LibrarySearch search(q, m_setup.locale);
    // Songs share their artists and albums: each distinct name is searched once per keystroke.
    QHash<QString, bool> names;
    // Artist and album names share one table, as the answer depends on the text alone. The title
    // is tested first, so a hit there skips both lookups.
    const auto found = [&](const QString &name) {
        auto known = names.constFind(name);
        if (known == names.cend())
            known = names.insert(name, search.contains(name));
        return *known;
    };
    QList<Track> kept;
    for (const Track &track : m_byTitle) {
        if (search.contains(track.title) || found(track.artist) || found(track.album))
            kept.append(track);
    }
    m_songsFilter.emplace(q, kept);
    return kept;
}

// An album is kept when its name or its artist matches, and the kept ones stay in library order.
// Nothing is remembered here, so each call searches again.
QList<Album> LibraryBrowser::filteredAlbums() const
{
    const QString q = trimmedQuery();
    if (q.isEmpty())
        return m_albums;
    const LibrarySearch search(q, m_setup.locale);
    QList<Album> kept;
    for (const Album &album : m_albums) {
        if (search.contains(album.name) || search.contains(album.artist))
            kept.append(album);
    }
    return kept;
}

QList<Artist> LibraryBrowser::filteredArtists() const
{
    const QString q = trimmedQuery();
    if (q.isEmpty())
        return m_artists;
    const LibrarySearch search(q, m_setup.locale);
    QList<Artist> kept;
    for (const Artist &artist : m_artists) {
        if (search.contains(artist.name))
            kept.append(artist);
    }
    return kept;
}

// Empty outside the playlists mode. The favourites come first and are filtered by name like the
// others; their entry is dereferenced without a check, so Playlists has to know that id at all
// times.
QList<Playlist> LibraryBrowser::filteredPlaylists() const
{
    if (m_mode != Mode::playlists)
        return {};
    QList<Playlist> all{*m_setup.playlists[Playlists::favouriteSongsID]};
    all += m_setup.playlists.all();
    const QString q = trimmedQuery();
    if (q.isEmpty())
        return all;
    const LibrarySearch search(q, m_setup.locale);
    QList<Playlist> kept;
    for (const Playlist &playlist : all) {
        if (search.contains(playlist.name))
            kept.append(playlist);
    }
    return kept;
}

std::optional<Playlist> LibraryBrowser::findPlaylist(const QUuid &id) const
{
    return m_setup.playlists[id];
}

// The pointer leads into m_albums and is valid only until apply replaces the list, so do not keep
// it across a library change. It is null when no album is requested or the requested one is gone.
const Album *LibraryBrowser::shownAlbum() const
{
    const auto id = m_setup.pages.musicOpenAlbum();
    if (!id)
        return nullptr;
    for (const Album &album : m_albums) {
        if (album.id == *id)
            return &album;
    }
    return nullptr;
}

// Points into m_artists, with the same short life as the pointer from shownAlbum. The name has to
// match exactly, without folding.
const Artist *LibraryBrowser::shownArtist() const
{
    const auto name = m_setup.pages.musicOpenArtist();
    if (!name)
        return nullptr;
    for (const Artist &artist : m_artists) {
        if (artist.name == *name)
            return &artist;
    }
    return nullptr;
}

// Unlike current(), which is given only the page requests, this checks that the target exists. A
// playlist wins over an album and an album over an artist; a request without a target falls
// through to the next and in the end to the root. The all-songs flag counts only while an artist
// is found.
LibraryRoute LibraryBrowser::shownRoute() const
{
    const PageRequests &pages = m_setup.pages;
    if (const auto id = pages.musicOpenPlaylist(); id && findPlaylist(*id))
        return LibraryRoute::playlistPage(*id);
    if (const Album *album = shownAlbum())
        return LibraryRoute::album(album->id);
    if (const Artist *artist = shownArtist())
        return pages.musicArtistAllSongs() ? LibraryRoute::artistSongs(artist->name) : LibraryRoute::artist(artist->name);
    return {};
}

QString LibraryBrowser::page() const
{
    switch (shownRoute().kind) {
    case LibraryRoute::Kind::root:
        return QStringLiteral("root");
    case LibraryRoute::Kind::album:
        return QStringLiteral("album");
    case LibraryRoute::Kind::artist:
        return QStringLiteral("artist");
    case LibraryRoute::Kind::artistSongs:
        return QStringLiteral("artistSongs");
    case LibraryRoute::Kind::playlist:
        return QStringLiteral("playlist");
    }
    return {};
}

// Swaps the two marker names for translated text, for display only. Routes, lookups and searches
// keep using the raw name, so never pass the result back as a key.
QString LibraryBrowser::shownName(const QString &name)
{
    if (name == QStringView(kUnknownAlbum))
        return L(QStringLiteral("Unknown Album"));
    if (name == QStringView(MusicFiles::kUnknownArtist))
        return L(QStringLiteral("Unknown Artist"));
    return name;
}

QString LibraryBrowser::pageTitle() const
{
    const LibraryRoute route = shownRoute();
    switch (route.kind) {
    case LibraryRoute::Kind::root:
        return L(QStringLiteral("Library"));
    case LibraryRoute::Kind::album:
        // shownRoute returns this kind only after finding the album, so the pointer is not null;
        // the playlist case below rests on the same rule.
        return shownName(shownAlbum()->name);
    case LibraryRoute::Kind::artist:
    case LibraryRoute::Kind::artistSongs:
        return shownName(route.name);
    case LibraryRoute::Kind::playlist:
        return findPlaylist(route.playlist)->name;
    }
    return {};
}

bool LibraryBrowser::libraryEmpty() const
{
    return m_setup.library().isEmpty();
}

// In playlists mode the list holds the favourites even when there are no songs, so there is
// something to search.
bool LibraryBrowser::showsSearchField() const
{
    return !libraryEmpty() || m_mode == Mode::playlists;
}

// Counts what the search leaves, not the whole library. With an empty library the line stays blank
// except for playlists, which are counted regardless.
QString LibraryBrowser::subtitle() const
{
    switch (m_mode) {
    case Mode::playlists:
        return counted(filteredPlaylists().size(), QStringLiteral("1 playlist"), QStringLiteral("%lld playlists"));
    case Mode::albums:
        return libraryEmpty() ? QString() : counted(filteredAlbums().size(), QStringLiteral("1 album"), QStringLiteral("%lld albums"));
    case Mode::artists:
        return libraryEmpty() ? QString() : counted(filteredArtists().size(), QStringLiteral("1 artist"), QStringLiteral("%lld artists"));
    case Mode::songs:
        return libraryEmpty() ? QString() : counted(filteredSongs().size(), QStringLiteral("1 song"), QStringLiteral("%lld songs"));
    }
    return {};
}

QString LibraryBrowser::noResults() const
{
    const QString q = trimmedQuery();
    // Without a query an empty list is not a failed search, and without the field there is nothing
    // to explain.
    if (q.isEmpty() || !showsSearchField())
        return {};
    bool empty = false;
    switch (m_mode) {
    case Mode::songs:
        empty = filteredSongs().isEmpty();
        break;
    case Mode::albums:
        empty = filteredAlbums().isEmpty();
        break;
    case Mode::artists:
        empty = filteredArtists().isEmpty();
        break;
    case Mode::playlists:
        empty = filteredPlaylists().isEmpty();
        break;
    }
    return empty ? LF(QStringLiteral("No Results for “%@”"), {q}) : QString();
}

// The songs of the open page in the order shown there.
SongList LibraryBrowser::shownList() const
{
    const LibraryRoute route = shownRoute();
    switch (route.kind) {
    case LibraryRoute::Kind::playlist:
        // The favourites take their tracks from Playlists; other playlists are resolved from their
        // stored songs against the library.
        if (route.playlist == Playlists::favouriteSongsID)
            return {m_setup.playlists.tracks(route.playlist), route.playlist, {}};
        return SongList::ofPlaylist(route.playlist, findPlaylist(route.playlist)->songs, m_setup.library());
    case LibraryRoute::Kind::album:
        return {shownAlbum()->tracks, std::nullopt, {}};
    case LibraryRoute::Kind::artist:
        return {shownArtist()->tracks, std::nullopt, {}};
    case LibraryRoute::Kind::artistSongs:
        // Sorted anew on each call, with the collator that must stay on this thread.
        return {MusicLibraryOrder::sortedByTitle(shownArtist()->tracks, *m_collator), std::nullopt, {}};
    case LibraryRoute::Kind::root:
        // Only the songs mode lists songs at the root; in the other modes the list is empty.
        return {m_mode == Mode::songs ? filteredSongs() : QList<Track>(), std::nullopt, {}};
    }
    return {};
}

// Matches by track id, not by artist name, so an album credited to someone else is included when
// it holds at least one of the artist's tracks. The result keeps the order of m_albums.
QList<Album> LibraryBrowser::albumsOf(const Artist &artist) const
{
    QSet<QString> ids;
    for (const Track &track : artist.tracks)
        ids.insert(track.id);
    QList<Album> albums;
    for (const Album &album : m_albums) {
        if (std::any_of(album.tracks.cbegin(), album.tracks.cend(), [&](const Track &t) { return ids.contains(t.id); }))
            albums.append(album);
    }
    return albums;
}

LibraryRoute LibraryBrowser::current() const
{
    return LibraryRoute::current(m_setup.pages);
}

void LibraryBrowser::navigate(MotionKit::Slide slide, const LibraryRoute &route)
{
    // The route is captured by value because this may run after navigate has returned, when the
    // caller's route no longer exists.
    auto show = [this, route] {
        // The four fields change one by one: the page changes once.
        {
            const QScopedValueRollback routing(m_routing, true);
            route.show(m_setup.pages);
        }
        changed(false, true);
    };
    // When a holder is set, it decides when the page changes. The slide is set beforehand, so it
    // is already known when the new page appears. Changes without a slide skip the holder.
    if (holdNavigation && slide != MotionKit::Slide::none) {
        setSlide(slide);
        holdNavigation(std::move(show));
        return;
    }
    MotionKit::navigate(slide, [this](MotionKit::Slide s) { setSlide(s); }, std::move(show), this, m_setup.clock);
}

void LibraryBrowser::setSlide(MotionKit::Slide slide)
{
    if (slide == m_slide)
        return;
    m_slide = slide;
    Q_EMIT slideChanged();
}

void LibraryBrowser::push(const LibraryRoute &route)
{
    m_songs.clear();
    // The page being left must be recorded before navigate, which may overwrite the page fields at
    // once.
    m_history.append(current());
    navigate(MotionKit::Slide::forward, route);
}

// The history can be empty while a page is open, for example when the page was requested from
// outside. Then the artist's song list leads back to the artist, and everything else to the root.
LibraryRoute LibraryBrowser::backTarget() const
{
    if (!m_history.isEmpty())
        return m_history.last();
    const LibraryRoute now = current();
    return now.kind == LibraryRoute::Kind::artistSongs ? LibraryRoute::artist(now.name) : LibraryRoute();
}

void LibraryBrowser::pop()
{
    m_songs.clear();
    // Read before the last entry is removed, as it normally is that entry. Going back adds nothing
    // to the history, so repeated calls walk towards the root.
    const LibraryRoute target = backTarget();
    if (!m_history.isEmpty())
        m_history.removeLast();
    navigate(MotionKit::Slide::back, target);
}

// The translated name for display; mode() gives the fixed name used for storage.
QString LibraryBrowser::modeName() const
{
    switch (m_mode) {
    case Mode::songs:
        return L(QStringLiteral("Songs"));
    case Mode::albums:
        return L(QStringLiteral("Albums"));
    case Mode::artists:
        return L(QStringLiteral("Artists"));
    case Mode::playlists:
        return L(QStringLiteral("Playlists"));
    }
    return {};
}

QString LibraryBrowser::backTitle() const
{
    const LibraryRoute target = backTarget();
    switch (target.kind) {
    case LibraryRoute::Kind::root:
        return modeName();
    case LibraryRoute::Kind::album:
        for (const Album &album : m_albums) {
            // For album routes the name field carries the album's id. If that album has left the
            // library, the general title below stands in.
            if (album.id == target.name)
                return shownName(album.name);
        }
        return L(QStringLiteral("Albums"));
    case LibraryRoute::Kind::artist:
    case LibraryRoute::Kind::artistSongs:
        return shownName(target.name);
    case LibraryRoute::Kind::playlist:
        if (const auto found = findPlaylist(target.playlist))
            return found->name;
        return L(QStringLiteral("Playlists"));
    }
    return {};
}

// Names are compared folded, so differing spellings can still meet. The route takes the artist's
// own spelling, since shownArtist compares exactly. Nothing happens when the album or the artist
// is not found.
void LibraryBrowser::openAlbumArtist(const QString &albumId)
{
    const auto album = std::find_if(m_albums.cbegin(), m_albums.cend(), [&](const Album &a) { return a.id == albumId; });
    if (album == m_albums.cend())
        return;
    const QString key = foldedName(album->artist);
    for (const Artist &artist : m_artists) {
        if (foldedName(artist.name) == key) {
            push(LibraryRoute::artist(artist.name));
            return;
        }
    }
}

void LibraryBrowser::newPlaylist()
{
    // The playlist is created first, because its page is opened by the new id.
    push(LibraryRoute::playlistPage(m_setup.playlists.create({}).id));
}

void LibraryBrowser::selectAll()
{
    // Selects what the page shows now, so an active search in songs mode limits the selection to
    // its hits.
    m_songs.selectAll(shownList().tracks);
}

void LibraryBrowser::removeSelection()
{
    m_songs.removeSelection();
}
