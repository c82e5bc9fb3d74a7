#pragma once

#include "Model/Music/Library/AudioQuality.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// One song of the library. Two tracks are the same song when their ids are equal, whatever the
// other fields hold; what persists a track stores only its id.
struct Track
{
    // "file-" and a hash of the file's path: the same path keeps its id when the tags change.
    QString id;
    QString title;
    QString artist;
    QString album;
    // An image file's absolute path, or the placeholder's name.
    QString artwork;
    // The audio file's absolute path (as the host names it, see HostFs::encodePath).
    QString path;
    std::optional<AudioQuality> audioQuality;
    // Seconds; 0 when unknown.
    double length = 0;
    QString albumArtist;
    // The file carries both a title tag and an artist tag.
    bool hasOwnTags = false;
    // Disc × 1000 + track; 0 when neither is known.
    qint64 trackNumber = 0;
    QStringList writers;

    bool operator==(const Track &other) const { return id == other.id; }
    // Every field alike: nothing shown of the song differs.
    bool sameContents(const Track &other) const
    {
        return std::tie(id, title, artist, album, artwork, path, audioQuality, length, albumArtist, hasOwnTags,
                        trackNumber, writers)
            == std::tie(other.id, other.title, other.artist, other.album, other.artwork, other.path,
                        other.audioQuality, other.length, other.albumArtist, other.hasOwnTags, other.trackNumber,
                        other.writers);
    }
};

Q_DECLARE_METATYPE(Track)
