#pragma once

#include "Core/WorkScheduler/FailureNotice.h"

#include <QString>

#include <functional>

class Clock;
class HostFileSystem;
class LyricSearches;
class MusicInfo;
class TtmlSongCheck;
struct LookupCall;
struct Track;

// What the per-track lookup reads and writes besides the web: the information cache, the disk
// with the cache's Lyrics and Artwork folders, the lyric sources and the wall clock of its stamps.
// lyricsWritten hears the outcome of every lyrics file written.
struct TrackLookupParts
{
    MusicInfo &info;
    HostFileSystem &files;
    QString lyricsFolder;
    QString artworkFolder;
    LyricSearches &lyrics;
    const TtmlSongCheck &ttml;
    const Clock &clock;
    FailureNotice::Reporter lyricsWritten;
};

namespace MusicLookup {

// Completes one song: identifies it (own tags, the store's storefronts, the file name, then
// MusicBrainz), applies the match and a found cover to its entry and calls early(), then checks a
// cached word-timed file once, looks for native-script lyrics in place of romanised ones, and runs
// the word-timed, lyrics and (when slow) songwriter searches side by side. Each save changes only
// the fields this run set, so writers of other fields lose nothing. True when anything of the
// song changed. detailsOnly ends after the identification with the cover stamp. Blocking; for
// lookup threads.
bool lookUp(const TrackLookupParts &parts, const LookupCall &call, const Track &track, bool slow,
            const std::function<void()> &early, bool detailsOnly);

// The song's found cover: key + "-found.img".
QString foundArtworkName(const QString &key);

} // namespace MusicLookup
