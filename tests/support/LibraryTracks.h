#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QString>

// Songs as the library browser's tests write them: only the fields the browser reads.
namespace LibraryTracks {

struct Spec
{
    QString title;
    QString artist;
    QString album;
    QString albumArtist = {};
    qint64 number = 0;
    QString file = {};
    QString artwork = QStringLiteral("album-placeholder");
};

inline Track make(const QString &id, const Spec &spec)
{
    Track track;
    track.id = id;
    track.title = spec.title;
    track.artist = spec.artist;
    track.album = spec.album;
    track.albumArtist = spec.albumArtist;
    track.trackNumber = spec.number;
    track.path = QStringLiteral("/music/") + (spec.file.isEmpty() ? id + QStringLiteral(".mp3") : spec.file);
    track.artwork = spec.artwork;
    return track;
}

// Ids "s0", "s1", … in the order given.
inline QList<Track> list(const QList<Spec> &specs)
{
    QList<Track> tracks;
    for (const Spec &spec : specs)
        tracks.append(make(QStringLiteral("s") + QString::number(tracks.size()), spec));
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
