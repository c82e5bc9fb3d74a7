#pragma once

#include "Model/Music/Library/Playlists/Playlist.h"
#include "Model/Music/Library/SnapshotWriter.h"
#include "Model/Music/Library/Track.h"

#include <QObject>
#include <QSet>

#include <functional>

class UserDefaults;

// The user's playlists, kept in "Playlists.json", and the favourite songs, kept under
// "music.favouriteSongs" and shown as one more playlist, "Favourite Songs". Playlists hold song
// ids only, so they outlive rescans; songs not in the library are left out when listed. Main
// thread only; the file is written off it.
class Playlists : public QObject
{
    Q_OBJECT

public:
    using Library = std::function<const QList<Track> &()>;

    static const QUuid favouriteSongsID;
    static constexpr char kFavouritesKey[] = "music.favouriteSongs";

    // stored: what readFile gave, on a worker. library: the player's current library.
    Playlists(const QString &filePath, const QList<Playlist> &stored, UserDefaults &defaults, Library library,
              QObject *parent = nullptr);

    // The program's file: "Playlists.json" in the support folder.
    static QString standardPath();
    // The file's playlists; none when it is missing or doesn't decode. Blocks on the disk.
    static QList<Playlist> readFile(const QString &filePath);

    const QList<Playlist> &all() const { return m_all; }
    const QSet<QString> &favouriteIDs() const { return m_favouriteIDs; }

    // The favourites playlist for its id, else the first playlist with the id.
    std::optional<Playlist> operator[](const QUuid &id) const;
    QList<Track> tracks(const QUuid &id) const;
    Playlist create(const QList<Track> &tracks);
    void setFavourite(bool favourite, const QList<Track> &tracks);
    void add(const QList<Track> &tracks, const QUuid &to);
    // Positions past the end are ignored.
    void remove(const QList<qsizetype> &positions, const QUuid &from);
    void forget(const QSet<QString> &ids);
    void rename(const QUuid &id, const QString &name);
    void deletePlaylist(const QUuid &id);

    void waitForWrites() { m_writer.waitForWrites(); }

Q_SIGNALS:
    void allChanged();
    void favouriteIDsChanged();

private:
    Playlist favouriteSongs() const;
    QList<Track> favouriteTracks() const;
    qsizetype indexOf(const QUuid &id) const;
    void setAll(const QList<Playlist> &all);
    void writeFavourites();
    void save();

    UserDefaults &m_defaults;
    Library m_library;
    QList<Playlist> m_all;
    QSet<QString> m_favouriteIDs;
    SnapshotWriter m_writer;
};
