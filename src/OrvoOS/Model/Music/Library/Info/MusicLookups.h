#pragma once

#include "Model/Music/Library/CancelFlag.h"
#include "Model/Music/Library/Track.h"

#include <QList>
#include <QStringList>

#include <functional>

// How soon an urgent lookup is wanted: at once for the song being started, soon for the songs
// after it.
enum class LookupPriority { userInitiated, utility };

// The online lookups of songs' information, as the player drives them. Every operation works off
// the main thread and answers on it, each answer once; the cancel flag asks the work to stop, and
// answers given after it was set are dropped by the caller.
class MusicLookups
{
public:
    virtual ~MusicLookups() = default;

    // Whether the song still needs the lookup, from what is stored about it.
    virtual bool needsLookup(const Track &track) const = 0;
    // Whether the song still lacks its songwriters.
    virtual bool needsDetails(const Track &track) const = 0;

    // The batch lookup: done(id, found) as each song's lookup ends, updated(id) when a song's
    // stored information changed before the batch ends, then finished(needsRescan).
    virtual void run(const QList<Track> &tracks, const CancelFlag &cancelled,
                     std::function<void(const QString &id, bool found)> done,
                     std::function<void(const QString &id)> updated, std::function<void(bool needsRescan)> finished)
        = 0;
    // The urgent lookup of one song: early() once its tags are known, then finished(found).
    virtual void lookUpNow(const Track &track, LookupPriority priority, const CancelFlag &cancelled,
                           std::function<void()> early, std::function<void(bool found)> finished)
        = 0;
    // The songwriters of one song: finished with the ids of the library's songs whose stored
    // information changed.
    virtual void lookUpDetails(const Track &track, const QList<Track> &library, const CancelFlag &cancelled,
                               std::function<void(const QStringList &changed)> finished)
        = 0;
};

// No lookup service: nothing ever needs looking up, and an operation asked anyway finds nothing.
class NoMusicLookups final : public MusicLookups
{
public:
    bool needsLookup(const Track &) const override { return false; }
    bool needsDetails(const Track &) const override { return false; }
    void run(const QList<Track> &, const CancelFlag &, std::function<void(const QString &, bool)>,
             std::function<void(const QString &)>, std::function<void(bool)> finished) override
    {
        finished(false);
    }
    void lookUpNow(const Track &, LookupPriority, const CancelFlag &, std::function<void()>,
                   std::function<void(bool)> finished) override
    {
        finished(false);
    }
    void lookUpDetails(const Track &, const QList<Track> &, const CancelFlag &,
                       std::function<void(const QStringList &)> finished) override
    {
        finished({});
    }
};
