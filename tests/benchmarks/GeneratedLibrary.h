#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A library of generated song files of mixed formats, five songs to an album and every album with
// a cover of its own: one encoded file per kind, copied under many names and tagged as its album's
// song in that kind's own tags, the covers in the kinds that carry them.
namespace GeneratedLibrary {

inline constexpr int kSongsPerAlbum = 5;

struct Files
{
    // One encoded file per kind; the fourth is a FLAC with a cover.
    QStringList templates;
    // The songs in the order made.
    QStringList songs;
};

// Writes count songs under folder as "Artist NNN/Album NNNN/Track N.ext" and the templates into
// scratch; none, with the reason printed, when a file can't be made.
std::optional<Files> write(const QString &folder, const QString &scratch, int count);

} // namespace GeneratedLibrary
