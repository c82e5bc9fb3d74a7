#pragma once

#include "Model/Music/Lookup/LyricSearches.h"

#include <QJsonArray>

// One song's lyrics on the web: lrclib first, then NetEase. Preferred in this order: lrclib's
// line-timed lyrics in the song's own script, NetEase's lyrics, lrclib's romanised line-timed
// lyrics (before NetEase's when those look romanised too), lrclib's untimed lyrics.
namespace MusicLookup {

// Nothing when no source answered. An empty artist or album means unknown, a length of 0 or less
// too. Blocking; for lookup threads. Reads and writes no file.
std::optional<LyricSearches::LyricsAnswer> searchLyrics(const LookupCall &call, const QString &title,
                                                        const QString &artist, const QString &album, double length);

// The length lrclib's exact lookup is sent: whole seconds, halves away from zero.
QString lrclibDuration(double length);

// What one lrclib search answer offers, the records in the server's order.
struct LrclibSearchPick
{
    // The closest line-timed text that does not look romanised.
    std::optional<QString> synced;
    // The closest line-timed text, when every one looks romanised.
    std::optional<QString> romanised;
    // The first untimed text of a record of about the song's length.
    std::optional<QString> plain;

    friend bool operator==(const LrclibSearchPick &, const LrclibSearchPick &) = default;
};
LrclibSearchPick lrclibPick(const QJsonArray &records, const QString &artist, double length);

} // namespace MusicLookup
