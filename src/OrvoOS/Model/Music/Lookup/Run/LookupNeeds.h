#pragma once

#include "Model/Music/Library/Info/MusicInfoEntry.h"

#include <QDateTime>
#include <QString>

#include <optional>

class HostFileSystem;
struct Track;

// Whether a song still needs the online lookups, judged from its information entry and its files
// in the Lyrics folder. Cheap enough for the GUI thread over a whole library: one table read and a
// few file tests at most.
namespace MusicLookup {

// A completed lookup is done again after this long.
inline constexpr qint64 kRetrySeconds = 259200;

// The full lookup: a song with a cover, an album, its own tags and complete lyrics needs it only
// while its word-timed lyrics, writers or script are unchecked; any other song once its last
// completed lookup is over three days old (or it has none).
bool needsLookup(const Track &track, const std::optional<MusicInfoEntry> &entry, const HostFileSystem &files,
                 const QString &lyricsFolder, const QDateTime &now);
// The details lookup: a song showing the placeholder, or one without its own tags nor a found
// title, whose last cover try is over three days old.
bool needsDetails(const Track &track, const std::optional<MusicInfoEntry> &entry, const QDateTime &now);

} // namespace MusicLookup
