// Any bytes as a library's tags: grouping never loses or duplicates a song, every album and artist
// list comes out in its order, and each order's keys are a strict weak ordering (sorted lists are
// non-decreasing, and equal keys keep the songs' library order).
#include "Model/Music/Browse/LibraryCollator.h"
#include "Model/Music/Browse/LibraryGroups.h"
#include "Model/Music/Browse/LibraryOrder.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// Each line is one song: title, artist, album, album artist, track number and file name, separated
// by tabs.
QList<Track> tracksOf(const QByteArray &bytes)
{
    QList<Track> tracks;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        Track track;
        track.id = QString::number(tracks.size());
        track.title = fields.value(0);
        track.artist = fields.value(1);
        track.album = fields.value(2);
        track.albumArtist = fields.value(3);
        track.trackNumber = fields.value(4).toLongLong();
        track.path = QStringLiteral("/m/") + fields.value(5);
        track.artwork = fields.value(6, QStringLiteral("album-placeholder"));
        tracks.append(track);
        if (tracks.size() == 64)
            break;
    }
    return tracks;
}

template <typename T, typename KeyOf>
void checkSorted(const QList<T> &items, KeyOf keyOf)
{
    for (qsizetype i = 1; i < items.size(); ++i)
        check(!(keyOf(items.at(i)) < keyOf(items.at(i - 1))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const LibraryCollator collator(QStringLiteral("en_US"));
    const QList<Track> tracks = tracksOf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QList<Album> albums = Album::group(tracks, collator);
    qsizetype grouped = 0;
    QHash<QString, int> seen;
    for (const Album &album : albums) {
        check(!album.tracks.isEmpty());
        check(!seen.contains(album.id));
        seen.insert(album.id, 1);
        grouped += album.tracks.size();
        checkSorted(album.tracks, [](const Track &t) { return LibraryOrder::albumTrackKey(t, collator); });
        // Songs the order doesn't tell apart keep their library order.
        for (qsizetype i = 1; i < album.tracks.size(); ++i) {
            const Track &a = album.tracks.at(i - 1);
            const Track &b = album.tracks.at(i);
            if (LibraryOrder::albumTrackKey(a, collator) == LibraryOrder::albumTrackKey(b, collator))
                check(a.id.toInt() < b.id.toInt());
        }
    }
    check(grouped == tracks.size());
    checkSorted(albums, [](const Album &a) { return LibraryOrder::albumKey(a.name, a.artist, collator); });

    const QList<Artist> artists = Artist::group(tracks, collator);
    grouped = 0;
    for (const Artist &artist : artists)
        grouped += artist.tracks.size();
    check(grouped == tracks.size());
    checkSorted(artists, [](const Artist &a) { return LibraryOrder::artistKey(a.name, collator); });

    const QList<Track> byTitle = MusicLibraryOrder::sortedByTitle(tracks, collator);
    check(byTitle.size() == tracks.size());
    checkSorted(byTitle, [](const Track &t) { return LibraryOrder::titleKey(t, collator); });
    // The comparator agrees with the keys and is irreflexive and asymmetric.
    for (qsizetype i = 1; i < byTitle.size(); ++i) {
        check(!MusicLibraryOrder::byTitle(byTitle.at(i), byTitle.at(i - 1)));
        check(!MusicLibraryOrder::byTitle(byTitle.at(i), byTitle.at(i)));
    }
    return 0;
}
