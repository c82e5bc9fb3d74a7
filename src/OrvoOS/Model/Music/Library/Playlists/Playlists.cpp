/*
 * Keeps the list of playlists and the set of favourite ids in memory and writes each to its own
 * store: the list through the snapshot writer, the favourites straight into the user defaults. An
 * edit of the list changes a copy and hands it to setAll, which swaps it in and signals only when
 * it differs; save then posts the list as it stands, so it has to come after setAll. Listing turns
 * ids back into tracks by asking the library function afresh, so no track is held here between
 * calls.
 */
#include "Model/Music/Library/Playlists/Playlists.h"

#include "Core/Localization/Localization.h"
#include "Platform/AppPaths.h"
#include "Platform/StateFile.h"
#include "Platform/UserDefaults.h"

#include <QHash>

const QUuid Playlists::favouriteSongsID = QUuid::fromString(u"00000000-0000-0000-0000-000000000001");

Playlists::Playlists(const QString &filePath, const QList<Playlist> &stored, UserDefaults &defaults, Library library,
                     QObject *parent)
    : QObject(parent), m_defaults(defaults), m_library(std::move(library)), m_all(stored), m_writer(filePath)
{
    // No stored value reads as no favourites.
    const QStringList favourites = m_defaults.stringArrayValue(QLatin1StringView(kFavouritesKey)).value_or(QStringList());
    m_favouriteIDs = QSet<QString>(favourites.cbegin(), favourites.cend());
}

QString Playlists::standardPath()
{
    return AppPaths::supportDir() + QStringLiteral("/Playlists.json");
}

QList<Playlist> Playlists::readFile(const QString &filePath)
{
    return PlaylistsFile::decode(StateFile::read(filePath).bytes).value_or(QList<Playlist>());
}

QList<Track> Playlists::favouriteTracks() const
{
    // Walks the library rather than the set, so the songs come in library order. A favourite id
    // without a track is passed over here but stays in the set, and shows again once the library
    // has the song.
    QList<Track> tracks;
    for (const Track &track : m_library()) {
        if (m_favouriteIDs.contains(track.id))
            tracks.append(track);
    }
    return tracks;
}

Playlist Playlists::favouriteSongs() const
{
    Playlist favourites{favouriteSongsID, L(QStringLiteral("Favourite Songs")), {}};
    for (const Track &track : favouriteTracks())
        favourites.songs.append(track.id);
    return favourites;
}

qsizetype Playlists::indexOf(const QUuid &id) const
{
    // The favourites playlist is built on demand and not put in m_all, so unless the stored list
    // holds its id the answer is -1, and add, remove and rename leave it alone.
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        if (m_all.at(i).id == id)
            return i;
    }
    return -1;
}

std::optional<Playlist> Playlists::operator[](const QUuid &id) const
{
    if (id == favouriteSongsID)
        return favouriteSongs();
    const qsizetype i = indexOf(id);
    return i < 0 ? std::nullopt : std::optional<Playlist>(m_all.at(i));
}

QList<Track> Playlists::tracks(const QUuid &id) const
{
    if (id == favouriteSongsID)
        return favouriteTracks();
    const std::optional<Playlist> playlist = (*this)[id];
    if (!playlist)
        return {};
    // The map points into the library's own list, which must stay unchanged until the loop below
    // has copied the tracks out. When two tracks share an id, the first one stands for it.
    QHash<QString, const Track *> byID;
    for (const Track &track : m_library())
        if (!byID.contains(track.id))
            byID.insert(track.id, &track);
    QList<Track> tracks;
    // Follows the playlist's order, and an id that stands twice gives its track twice. An id not
    // in the library looks up as null and is skipped.
    for (const QString &song : playlist->songs) {
        if (const Track *track = byID.value(song))
            tracks.append(*track);
    }
    return tracks;
}

Playlist Playlists::create(const QList<Track> &tracks)
{
    const QString base = L(QStringLiteral("Untitled Playlist"));
    QString name = base;
    const auto taken = [this](const QString &candidate) {
        return std::any_of(m_all.cbegin(), m_all.cend(), [&candidate](const Playlist &p) { return p.name == candidate; });
    };
    // Takes the first free number from 2 up: with "Untitled Playlist" and "Untitled Playlist 2"
    // taken, n goes to 3 and the name is "Untitled Playlist 3".
    for (int n = 2; taken(name); ++n)
        name = base + u' ' + QString::number(n);
    Playlist playlist{QUuid::createUuid(), name, {}};
    for (const Track &track : tracks)
        playlist.songs.append(track.id);
    // The edit is made on a copy because setAll compares it with m_all: changed in place, the two
    // would be equal and no signal would go out.
    QList<Playlist> all = m_all;
    all.append(playlist);
    setAll(all);
    save();
    return playlist;
}

void Playlists::setFavourite(bool favourite, const QList<Track> &tracks)
{
    QSet<QString> ids = m_favouriteIDs;
    for (const Track &track : tracks) {
        if (favourite)
            ids.insert(track.id);
        else
            ids.remove(track.id);
    }
    // Marking songs that are already favourites changes nothing and sends no signal, though the
    // set is still written below.
    if (ids != m_favouriteIDs) {
        m_favouriteIDs = ids;
        Q_EMIT favouriteIDsChanged();
    }
    writeFavourites();
}

void Playlists::add(const QList<Track> &tracks, const QUuid &to)
{
    const qsizetype i = indexOf(to);
    if (i < 0)
        return;
    QList<Playlist> all = m_all;
    for (const Track &track : tracks)
        all[i].songs.append(track.id);
    setAll(all);
    save();
}

void Playlists::remove(const QList<qsizetype> &positions, const QUuid &from)
{
    const qsizetype at = indexOf(from);
    if (at < 0)
        return;
    QList<Playlist> all = m_all;
    // Positions all refer to the list as it was before the call, so none shifts as others go:
    // removing 0 and 2 from a, b, c leaves b. A position given twice counts once.
    const QSet<qsizetype> removed(positions.cbegin(), positions.cend());
    QStringList kept;
    for (qsizetype i = 0; i < all.at(at).songs.size(); ++i) {
        if (!removed.contains(i))
            kept.append(all.at(at).songs.at(i));
    }
    all[at].songs = kept;
    setAll(all);
    save();
}

void Playlists::forget(const QSet<QString> &ids)
{
    if (m_favouriteIDs.intersects(ids)) {
        m_favouriteIDs.subtract(ids);
        Q_EMIT favouriteIDsChanged();
        writeFavourites();
    }
    QList<Playlist> all = m_all;
    bool changed = false;
    // The removal stands left of the ||, so it runs for every playlist. With changed first, the
    // loop would stop removing after the first playlist that lost a song.
    for (Playlist &p : all)
        changed = p.songs.removeIf([&ids](const QString &song) { return ids.contains(song); }) > 0 || changed;
    if (!changed)
        return;
    setAll(all);
    save();
}

void Playlists::rename(const QUuid &id, const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype i = indexOf(id);
    // A blank name leaves the old one in place. Names are not checked against the other playlists,
    // so two may end up alike.
    if (trimmed.isEmpty() || i < 0)
        return;
    QList<Playlist> all = m_all;
    all[i].name = trimmed;
    setAll(all);
    save();
}

void Playlists::deletePlaylist(const QUuid &id)
{
    QList<Playlist> all = m_all;
    all.removeIf([&id](const Playlist &p) { return p.id == id; });
    setAll(all);
    save();
}

void Playlists::setAll(const QList<Playlist> &all)
{
    if (all == m_all)
        return;
    // Assigned before the signal, so a listener that calls all() sees the new list.
    m_all = all;
    Q_EMIT allChanged();
}

void Playlists::writeFavourites()
{
    QStringList sorted(m_favouriteIDs.cbegin(), m_favouriteIDs.cend());
    // A set has no fixed order, so sorting makes the same favourites give the same stored list.
    sorted.sort();
    m_defaults.set(QLatin1StringView(kFavouritesKey), QVariantList(sorted.cbegin(), sorted.cend()));
}

void Playlists::save()
{
    // The lambda takes its copy of the list now, on the calling thread; later edits to m_all don't
    // reach the encoding that runs on another thread.
    m_writer.post([all = m_all] { return PlaylistsFile::encode(all); });
}

#include "moc_Playlists.cpp"
