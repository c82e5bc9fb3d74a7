#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct LookupCall;

// Lyrics from the NetEase cloud music web API, the second source of the synced lyrics search.
namespace MusicLookup {

struct NeteaseAnswer
{
    bool answered = true;
    std::optional<QString> text;

    friend bool operator==(const NeteaseAnswer &, const NeteaseAnswer &) = default;
};

// One song search, then the first fitting song's LRC lyric without its credit lines. Nothing when
// the search got no usable answer; answered and no text for every later failure. Blocking; for
// lookup threads. An empty artist means unknown, a length of 0 or less too.
std::optional<NeteaseAnswer> neteaseLyrics(const LookupCall &call, const QString &title, const QString &artist,
                                           double length);

// The id, in decimal, of the first song of a search answer whose title, artists and length fit;
// nothing when none fits or the fitting song's id is not a whole JSON number within ±2^53.
std::optional<QString> neteaseChosenId(const QJsonObject &answer, const QString &title, const QString &artist,
                                       double length);
// The lyric without lyricist, composer, arranger and producer lines; nothing when what is left
// is untimed, instrumental or has no text after a tag.
std::optional<QString> neteaseAcceptedLyric(const QString &lyric);

} // namespace MusicLookup
