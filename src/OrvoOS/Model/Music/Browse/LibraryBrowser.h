#pragma once

#include "Core/Motion/MotionKit.h"
#include "Model/Music/Browse/LibraryGroups.h"
#include "Model/Music/Browse/LibraryRoute.h"
#include "Model/Music/Browse/SongLists.h"
#include "Model/Music/Library/Playlists/Playlist.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>

class Clock;
class LibraryCollator;
class PageRequests;
class QThreadPool;
class UserDefaults;

// The Library page's decisions: the mode, the search, the albums and artists grouped once per
// library change, which page shows with its title, subtitle and back text, the way back, and the
// song lists' selection. A click, a keystroke in the search or a change of mode never regroups.
// Names are shown as stored; only the two placeholder names are localised. Main thread only.
class LibraryBrowser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The music area makes the library browser")

    // "songs", "albums", "artists" or "playlists"; kept under "music.libraryMode".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "root", "album", "artist", "artistSongs" or "playlist": the page shown.
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    Q_PROPERTY(QString backTitle READ backTitle NOTIFY pageChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY contentChanged)
    // "No Results for …" when the search finds nothing in the mode, else empty.
    Q_PROPERTY(QString noResults READ noResults NOTIFY contentChanged)
    Q_PROPERTY(bool libraryEmpty READ libraryEmpty NOTIFY contentChanged)
    Q_PROPERTY(bool showsSearchField READ showsSearchField NOTIFY contentChanged)
    // "forward", "back" or "none": how the next page change moves.
    Q_PROPERTY(QString slide READ slideRaw NOTIFY slideChanged)
    Q_PROPERTY(int selectionRevision READ selectionRevision NOTIFY selectionChanged)

public:
    using Library = std::function<const QList<Track> &()>;

    // Grouping this many songs takes long enough to be felt when it holds the main thread.
    static constexpr qsizetype kGroupOnWorkerFrom = 1000;

    struct Setup
    {
        PageRequests &pages;
        UserDefaults &defaults;
        Clock &clock;
        Playlists &playlists;
        SongActions &actions;
        ConfirmCenter &confirm;
        Library library;
        QString ownMusic;
        // The locale the orders and the search follow, as ICU names it; empty takes the user's.
        QString locale = {};
        // A changed library of at least this many songs is grouped on a worker; the lists show
        // the old grouping meanwhile.
        qsizetype groupOnWorkerFrom = kGroupOnWorkerFrom;
    };

    enum class Mode { songs, albums, artists, playlists };

    static constexpr char kModeKey[] = "music.libraryMode";

    explicit LibraryBrowser(const Setup &setup, QObject *parent = nullptr);
    ~LibraryBrowser() override;

    QString mode() const;
    Mode modeValue() const { return m_mode; }
    void setMode(const QString &raw);
    QString query() const { return m_query; }
    void setQuery(const QString &query);

    const QList<Album> &albums() const { return m_albums; }
    const QList<Artist> &artists() const { return m_artists; }
    // The root page's lists as the search narrows them; songs in title order.
    QList<Track> filteredSongs() const;
    QList<Album> filteredAlbums() const;
    QList<Artist> filteredArtists() const;
    QList<Playlist> filteredPlaylists() const;

    const LibraryCollator &collator() const { return *m_collator; }

    // The page shown: the route resolved against the library, first that names something.
    LibraryRoute shownRoute() const;
    QString page() const;
    QString pageTitle() const;
    QString subtitle() const;
    QString noResults() const;
    bool libraryEmpty() const;
    bool showsSearchField() const;
    const Album *shownAlbum() const;
    const Artist *shownArtist() const;
    // The songs of the page shown, which the keyboard shortcuts act on: a playlist's or an album's
    // list, an artist's songs, the Songs mode's list; none on the other root pages.
    SongList shownList() const;
    // The artist page's albums: those holding one of the artist's songs.
    QList<Album> albumsOf(const Artist &artist) const;

    // Navigation.
    LibraryRoute current() const;
    const QList<LibraryRoute> &history() const { return m_history; }
    void push(const LibraryRoute &route);
    Q_INVOKABLE void pop();
    QString backTitle() const;
    Q_INVOKABLE void openAlbum(const QString &id) { push(LibraryRoute::album(id)); }
    Q_INVOKABLE void openArtist(const QString &name) { push(LibraryRoute::artist(name)); }
    Q_INVOKABLE void showAllSongs(const QString &artist) { push(LibraryRoute::artistSongs(artist)); }
    Q_INVOKABLE void openPlaylist(const QString &id) { push(LibraryRoute::playlistPage(QUuid::fromString(id))); }
    // The album header's link: the first artist in artist order whose name folds like the album's.
    Q_INVOKABLE void openAlbumArtist(const QString &albumId);
    // The root page's "New Playlist": an empty playlist, opened at once.
    Q_INVOKABLE void newPlaylist();
    MotionKit::Slide slide() const { return m_slide; }
    // Set by a view that slides the leaving page out: a sliding navigation hands it the change of
    // route, to run once the leaving page is kept. Unset, the change runs on the next turn.
    std::function<void(std::function<void()>)> holdNavigation;

    // The song lists.
    SongLists &songs() { return m_songs; }
    int selectionRevision() const { return m_selectionRevision; }
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void removeSelection();

    // The library changed: regroup once, prune the selection, close a vanished album or artist.
    // A large library is grouped on a worker and the rest follows on a later turn; a change that
    // comes meanwhile supersedes it.
    void libraryChanged();

    // A shown name: the placeholders in the interface language, anything else as stored.
    static QString shownName(const QString &name);

Q_SIGNALS:
    void modeChanged();
    void queryChanged();
    void pageChanged();
    void contentChanged();
    // Once per change of what the page shows, after pageChanged, contentChanged or both: a view
    // that rebuilds its rows on either rebuilds them once.
    void shownChanged();
    void slideChanged();
    void selectionChanged();

private:
    void changed(bool content, bool page);
    void apply(LibraryGrouping grouping);
    void navigate(MotionKit::Slide slide, const LibraryRoute &route);
    void setSlide(MotionKit::Slide slide);
    LibraryRoute backTarget() const;
    QString modeName() const;
    QString trimmedQuery() const;
    std::optional<Playlist> findPlaylist(const QUuid &id) const;
    QString slideRaw() const { return MotionKit::rawValue(m_slide); }

    Setup m_setup;
    std::unique_ptr<LibraryCollator> m_collator;
    SongLists m_songs;
    Mode m_mode = Mode::albums;
    QString m_query;
    QList<Album> m_albums;
    QList<Artist> m_artists;
    QList<Track> m_byTitle;
    // A thread of its own, as grouping lasts; the browser's end waits for a grouping under way.
    std::unique_ptr<QThreadPool> m_grouper;
    // Counts changes, so that only the newest change's grouping lands.
    int m_groupings = 0;
    mutable std::optional<std::pair<QString, QList<Track>>> m_songsFilter;
    QList<LibraryRoute> m_history;
    MotionKit::Slide m_slide = MotionKit::Slide::forward;
    // Set while the browser writes the open route itself, which then reports one page change.
    bool m_routing = false;
    int m_selectionRevision = 0;
};
