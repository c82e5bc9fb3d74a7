#pragma once

#include <QString>

#include <optional>

struct LookupCall;

// The two lyric searches the per-track lookup runs beside the songwriter search. Both block on
// the network, so they are for lookup threads; neither reads or writes a file. An absent answer
// means no source answered and the caller may try again later; a present one always has
// answered set.
class LyricSearches
{
public:
    struct Lyrics
    {
        QString text;
        bool synced = false;
    };
    struct LyricsAnswer
    {
        bool answered = true;
        std::optional<Lyrics> lyrics;
    };
    struct WordTimedAnswer
    {
        bool answered = true;
        std::optional<QString> ttml;
    };

    virtual ~LyricSearches() = default;
    // Line-timed or plain lyrics; an empty artist or album means unknown, a length of 0 or less too.
    virtual std::optional<LyricsAnswer> searchLyrics(const LookupCall &call, const QString &title,
                                                     const QString &artist, const QString &album, double length)
        = 0;
    // Word-timed lyrics as TTML text.
    virtual std::optional<WordTimedAnswer> wordTimedLyrics(const LookupCall &call, const QString &title,
                                                           const QString &artist, double length)
        = 0;
};

// No lyrics source: nothing answers.
class NoLyricSearches final : public LyricSearches
{
public:
    std::optional<LyricsAnswer> searchLyrics(const LookupCall &, const QString &, const QString &, const QString &,
                                             double) override
    {
        return std::nullopt;
    }
    std::optional<WordTimedAnswer> wordTimedLyrics(const LookupCall &, const QString &, const QString &,
                                                   double) override
    {
        return std::nullopt;
    }
};
