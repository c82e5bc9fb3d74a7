/*
 * Groups songs into albums by a folded key and lends each album's first real cover to its songs
 * that only have the placeholder.
 */
#include "Model/Music/Library/AlbumArtwork.h"

#include "Model/Music/Library/FoldedName.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/MusicFiles.h"

#include <QHash>

QString albumKey(const Track &track)
{
    // Folding keeps only letters, marks and digits, so the separator can't occur in either half,
    // and "ab" with "c" stays apart from "a" with "bc".
    return foldedName(MusicLookup::baseAlbum(track.album)) + QChar(0x1f)
        + foldedName(track.albumArtist.isEmpty() ? track.artist : track.albumArtist);
}

void shareAlbumArtwork(QList<Track> &tracks)
{
    const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
    // Folding is the costly part: one key per song.
    QList<QString> keys(tracks.size());
    QHash<QString, QString> covers;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const Track &track = tracks.at(i);
        if (track.album.isEmpty())
            continue;
        keys[i] = albumKey(track);
        if (track.artwork != placeholder && !covers.contains(keys[i]))
            covers.insert(keys[i], track.artwork);
    }
    // A second pass, because the cover may come from a song further down the list.
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        Track &track = tracks[i];
        if (track.album.isEmpty() || track.artwork != placeholder)
            continue;
        if (const auto it = covers.constFind(keys[i]); it != covers.cend())
            track.artwork = *it;
    }
}
