#pragma once

#include "Model/Music/Library/CancelFlag.h"
#include "Model/Music/Lookup/SongInfo.h"

#include <optional>

// Where a song's details come from: a catalogue entry, the songwriters, then labels and credits.
// The store asks them one after another on a worker thread, so each may wait on the network; an
// answer of none means the source failed, was refused, matched nothing or was cancelled. A set
// cancel flag ends a source's waits and requests early.
class SongDetailSources
{
public:
    // Writers, composers, lyricists and producers, each name once.
    struct Credits
    {
        QStringList writers;
        QStringList composers;
        QStringList lyricists;
        QStringList producers;
    };
    struct DiscogsResult
    {
        QStringList labels;
        std::optional<QString> country;
        QStringList genres;
        QStringList styles;
        QList<SongCredit> credits;
        QUrl url;
    };

    virtual ~SongDetailSources() = default;
    // The song's catalogue entry, its own title and artist included.
    virtual std::optional<SongInfo> itunes(const QString &title, const QString &artist, const CancelFlag &cancel) = 0;
    virtual std::optional<Credits> musicBrainz(const QString &title, const QString &artist, const CancelFlag &cancel) = 0;
    virtual std::optional<DiscogsResult> discogs(const QString &title, const QString &artist, const CancelFlag &cancel) = 0;
};

// Finds nothing: what the store asks while no catalogue is reachable.
class NoSongDetailSources final : public SongDetailSources
{
public:
    std::optional<SongInfo> itunes(const QString &, const QString &, const CancelFlag &) override { return std::nullopt; }
    std::optional<Credits> musicBrainz(const QString &, const QString &, const CancelFlag &) override { return std::nullopt; }
    std::optional<DiscogsResult> discogs(const QString &, const QString &, const CancelFlag &) override { return std::nullopt; }
};
