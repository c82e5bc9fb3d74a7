/*
 * Turns song files on the disk into tracks and removes what is cached for songs that leave. A
 * single file and a whole scan go through the same read, which probes the format, then joins the
 * tags with the information stored under the song's id. A scan sorts the files, reads them in
 * turn, and shares covers and stamps the songs once the list is complete.
 */
#include "Model/Music/Library/MusicFiles.h"

#include "Model/Files/FileSorting.h"
#include "Model/Music/Library/AlbumArtwork.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Tags/TrackTags.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Platform/HostFs.h"

namespace MusicFiles {

const QSet<QString> &extensions()
{
    static const QSet<QString> set{u"flac"_qs, u"m4a"_qs, u"alac"_qs, u"wav"_qs, u"wave"_qs, u"aif"_qs,
                                   u"aiff"_qs, u"aifc"_qs, u"caf"_qs, u"mp3"_qs, u"aac"_qs, u"m4b"_qs};
    return set;
}

namespace {

std::optional<Track> read(const QString &path, const MusicInfo &info, ArtworkFile::Shelf &covers)
{
    // The probe comes first, so a file it rejects costs no tag reading.
    const std::optional<FormatProbe::Result> probe = FormatProbe::probe(path);
    if (!probe)
        return std::nullopt;
    const QString id = trackID(path);
    return TrackTags::track(path, id, *probe, MetadataView::readFile(path), info[id], covers);
}

// The songs of an album or an artist hold one copy of its names.
void shareNames(Track &track, QSet<QString> &names)
{
    for (QString *name : {&track.artist, &track.album, &track.albumArtist}) {
        // insert returns the equal string already in the set, if there is one, so the assignment
        // makes both tracks point to one buffer.
        if (!name->isEmpty())
            *name = *names.insert(*name);
    }
}

} // namespace

std::optional<Track> track(const QString &path, const MusicInfo &info, const MusicCache &cache)
{
    ArtworkFile::Shelf covers(cache.artwork());
    return read(path, info, covers);
}

QList<Track> scan(MusicSources &sources, MusicInfo &info, const MusicCache &cache,
                  const std::function<bool()> &cancelled)
{
    const QStringList files = sources.songFiles(extensions());
    // The order holds positions in `files`, which itself stays unsorted.
    const std::vector<qsizetype> order = orderByName(files.size(), [&files](qsizetype i) { return files.at(i); });
    QList<Track> tracks;
    tracks.reserve(files.size());
    ArtworkFile::Shelf covers(cache.artwork());
    QSet<QString> names;
    for (qsizetype i : order) {
        // Leaving here skips the stamping too, so a scan cancelled at this point marks no song as
        // used.
        if (cancelled())
            return {};
        if (std::optional<Track> t = read(files.at(i), info, covers)) {
            shareNames(*t, names);
            tracks.append(std::move(*t));
        }
    }
    shareAlbumArtwork(tracks);
    QStringList ids;
    ids.reserve(tracks.size());
    for (const Track &t : std::as_const(tracks))
        ids.append(t.id);
    info.markUsed(ids);
    return tracks;
}

void forget(const QSet<QString> &ids, const MusicCache &cache, MusicInfo &info)
{
    const QString lyrics = cache.lyrics();
    const QString artwork = cache.artwork();
    for (const QString &id : ids) {
        for (const char16_t *suffix : {u".lrc", u".ttml", u".txt"})
            HostFs::remove(lyrics + u'/' + id + QStringView(suffix));
        for (const char16_t *suffix : {u".img", u"-found.img"})
            HostFs::remove(artwork + u'/' + id + QStringView(suffix));
    }
    // One call for all ids, so the information file is posted for writing once rather than per
    // song.
    info.reset(QStringList(ids.cbegin(), ids.cend()));
}

} // namespace MusicFiles
