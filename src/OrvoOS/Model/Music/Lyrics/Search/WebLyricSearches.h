#pragma once

#include "Model/Music/Lookup/LyricSearches.h"

// The lyric searches on the web: lrclib and NetEase for line-timed lyrics, the TTML database for
// word-timed ones. Keeps nothing between calls, so one instance serves every lookup thread.
class WebLyricSearches final : public LyricSearches
{
public:
    std::optional<LyricsAnswer> searchLyrics(const LookupCall &call, const QString &title, const QString &artist,
                                             const QString &album, double length) override;
    std::optional<WordTimedAnswer> wordTimedLyrics(const LookupCall &call, const QString &title,
                                                   const QString &artist, double length) override;
};
