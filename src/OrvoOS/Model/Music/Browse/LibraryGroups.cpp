/*
 * Turns a flat list of songs into albums, artists and a title-ordered list. Both groupings walk
 * the songs once, look up a folded key in a hash that gives a position in the result list, and
 * append the song there. The groups are sorted only after the walk, since sorting would break
 * those positions. Songs must come in library order, because the first one met decides how an
 * artist is spelled.
 */
#include "Model/Music/Browse/LibraryGroups.h"

#include "Model/Music/Browse/LibraryOrder.h"
#include "Model/Music/Library/FoldedName.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/MusicFiles.h"

#include <QHash>
#include <QStringList>

namespace {

// Tags repeat across an album's songs: each distinct spelling is folded once per grouping.
class FoldedNames
{
public:
    // The reference points into the hash, so it holds only until this method next inserts; use or
    // copy it before asking again.
    const QString &of(const QString &name)
    {
        auto found = m_folded.constFind(name);
        if (found == m_folded.constEnd())
            found = m_folded.insert(name, foldedName(name));
        return *found;
    }

    // A separate hash, as titles go through baseAlbum before folding. It also keeps a reference
    // from here valid while of() inserts, which Album::group relies on within one expression.
    const QString &ofAlbum(const QString &title)
    {
        auto found = m_albums.constFind(title);
        if (found == m_albums.constEnd())
            found = m_albums.insert(title, foldedName(MusicLookup::baseAlbum(title)));
        return *found;
    }

private:
    QHash<QString, QString> m_folded;
    QHash<QString, QString> m_albums;
};

bool hasOwnPicture(const Track &track)
{
    return track.artwork != QStringView(MusicFiles::kPlaceholderArtwork);
}

// The spellings of one album's title, each with its number of songs, in first-seen order.
struct TitleVotes
{
    QStringList order;
    QHash<QString, int> counts;

    void add(const QString &title)
    {
        // A new title reads 0 here, is listed once and leaves 1; later votes only raise the count.
        int &count = counts[title];
        if (count++ == 0)
            order.append(title);
    }

    // The most common spelling; between equally common ones the shorter, then the first seen.
    QString winner() const
    {
        // Needs at least one vote; Album::group casts one right after it opens an album.
        QString best = order.front();
        for (const QString &title : order) {
            const int count = counts.value(title);
            const int bestCount = counts.value(best);
            // With 3 songs each, a spelling of 8 characters gives way to one of 5; at equal length
            // neither test holds and the earlier one stays.
            if (count > bestCount || (count == bestCount && title.size() < best.size()))
                best = title;
        }
        return best;
    }
};

} // namespace

QString groupingArtist(const Track &track)
{
    return track.albumArtist.isEmpty() ? track.artist : track.albumArtist;
}

const Track &Album::cover() const
{
    for (const Track &track : tracks) {
        if (hasOwnPicture(track))
            return track;
    }
    return tracks.front();
}

QList<Album> Album::group(const QList<Track> &tracks, const LibraryCollator &collator)
{
    FoldedNames folded;
    QHash<QString, qsizetype> indexOf;
    QList<Album> albums;
    QList<TitleVotes> votes;
    for (const Track &track : tracks) {
        const QString artist = groupingArtist(track);
        const QString title = track.album.isEmpty() ? QString::fromUtf16(kUnknownAlbum) : track.album;
        // The separator keeps the parts apart: without it "ab" by "c" and "a" by "bc" would share
        // a key. Untitled songs share one title, so they form one album per artist.
        const QString key = folded.ofAlbum(title) + QChar(0x1F) + folded.of(artist);
        auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            // The size before the append is the new album's position: 0 for the first, 1 for the
            // next. The votes grow in step, so one index serves both lists.
            found = indexOf.insert(key, albums.size());
            albums.append(Album{key, title, artist, {}});
            votes.append(TitleVotes());
        }
        albums[*found].tracks.append(track);
        votes[*found].add(title);
    }
    // Names are settled before the final sort, which reads them for its keys and would put the
    // albums out of step with their votes.
    for (qsizetype i = 0; i < albums.size(); ++i) {
        Album &album = albums[i];
        album.name = votes.at(i).winner();
        album.tracks = LibraryOrder::sorted(album.tracks, [&collator](const Track &track) {
            return LibraryOrder::albumTrackKey(track, collator);
        });
    }
    return LibraryOrder::sorted(albums, [&collator](const Album &album) {
        return LibraryOrder::albumKey(album.name, album.artist, collator);
    });
}

const Track *Artist::cover() const
{
    for (const Track &track : tracks) {
        if (hasOwnPicture(track))
            return &track;
    }
    return tracks.isEmpty() ? nullptr : &tracks.front();
}

QList<Artist> Artist::group(const QList<Track> &tracks, const LibraryCollator &collator)
{
    FoldedNames folded;
    QHash<QString, qsizetype> indexOf;
    QList<Artist> artists;
    for (const Track &track : tracks) {
        const QString name = groupingArtist(track);
        // Stays valid for this turn of the loop: nothing more is inserted into the cache until the
        // next song.
        const QString &key = folded.of(name);
        auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(key, artists.size());
            artists.append(Artist{name, {}});
        }
        artists[*found].tracks.append(track);
    }
    return LibraryOrder::sorted(artists, [&collator](const Artist &artist) {
        return LibraryOrder::artistKey(artist.name, collator);
    });
}

LibraryGrouping LibraryGrouping::of(const QList<Track> &tracks, const LibraryCollator &collator)
{
    return {Album::group(tracks, collator), Artist::group(tracks, collator),
            MusicLibraryOrder::sortedByTitle(tracks, collator)};
}
