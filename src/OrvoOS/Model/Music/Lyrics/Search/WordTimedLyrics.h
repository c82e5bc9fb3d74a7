#pragma once

#include "Model/Music/Lookup/LyricSearches.h"

// Word-timed lyrics from the public database of TTML files named by iTunes track id: the song's
// ids from the iTunes catalogue of each storefront worth searching, then up to four of their files.
namespace MusicLookup {

// Nothing when no store search was answered, when none found a candidate while one went
// unanswered, when a file download failed in transport, or when no database is set. Store
// searches pass the iTunes gate; downloads do not. Blocking; for lookup threads.
std::optional<LyricSearches::WordTimedAnswer> wordTimedLyrics(const LookupCall &call, const QString &title,
                                                              const QString &artist, double length);

// The storefronts to search for a song, each once: those of the title and artist, then "US".
QList<std::optional<QString>> wordTimedStores(const QString &title, const QString &artist,
                                              const std::optional<QString> &region);

} // namespace MusicLookup
