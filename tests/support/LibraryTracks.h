/*
 * Builds Track values from a handful of tags: list() numbers the entries and passes each to
 * make(), which fills in the track, and ids() reads the ids back in the same order.
 */
#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QString>

// Songs as the library browser's tests write them: only the fields the browser reads.
namespace LibraryTracks {

struct TrackTags
{
    QString title;
    QString artist;
    QString album;
    QString albumArtist = {};
    qint64 number = 0;
    QString file = {};
    QString artwork = QStringLiteral("album-placeholder");
};

inline Track make(const QString &id, const TrackTags &tags)
{
    Track track;
    track.id = id;
    track.title = tags.title;
    track.artist = tags.artist;
    track.album = tags.album;
    track.albumArtist = tags.albumArtist;
    track.trackNumber = tags.number;
    // Without a file name the id supplies one: "s0" gives "/music/s0.mp3", while the file
    // "a/b.flac" gives "/music/a/b.flac".
    track.path = QStringLiteral("/music/") + (tags.file.isEmpty() ? id + QStringLiteral(".mp3") : tags.file);
    track.artwork = tags.artwork;
    return track;
}

// Ids "s0", "s1", … in the order given.
inline QList<Track> list(const QList<TrackTags> &tagsList)
{
    QList<Track> tracks;
    // The size before each append is the new track's index, so the first id ends in 0.
    for (const TrackTags &tags : tagsList)
        tracks.append(make(QStringLiteral("s") + QString::number(tracks.size()), tags));
    return tracks;
}

inline QStringList ids(const QList<Track> &tracks)
{
    QStringList result;
    for (const Track &track : tracks)
        result.append(track.id);
    return result;
}

} // namespace LibraryTracks
