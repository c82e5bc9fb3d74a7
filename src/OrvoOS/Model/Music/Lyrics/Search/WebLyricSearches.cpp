/*
 * Passes the two LyricSearches calls on to the MusicLookup functions, with arguments and answers
 * unchanged.
 */
#include "Model/Music/Lyrics/Search/WebLyricSearches.h"

#include "Model/Music/Lyrics/Search/SyncedLyricsSearch.h"
#include "Model/Music/Lyrics/Search/WordTimedLyrics.h"

std::optional<LyricSearches::LyricsAnswer> WebLyricSearches::searchLyrics(const LookupCall &call, const QString &title,
                                                                          const QString &artist, const QString &album,
                                                                          double length)
{
    // The qualification is needed: a plain searchLyrics would find this member first and call
    // itself without end.
    return MusicLookup::searchLyrics(call, title, artist, album, length);
}

std::optional<LyricSearches::WordTimedAnswer> WebLyricSearches::wordTimedLyrics(const LookupCall &call,
                                                                                const QString &title,
                                                                                const QString &artist, double length)
{
    // Qualified for the same reason as in searchLyrics.
    return MusicLookup::wordTimedLyrics(call, title, artist, length);
}
