#pragma once

#include "Core/WorkScheduler/FailureNotice.h"
#include "Model/Music/Library/Info/MusicLookups.h"

#include <QObject>
#include <QString>

#include <functional>

class Clock;
class HostFileSystem;
class LyricSearches;
class MusicInfo;
class MusicWeb;
class TtmlSongCheck;

// The online lookups of the library's songs over the music web. A batch run finds album covers
// for whole albums, looks each song up (four at a time, one while the desktop is busy), identifies
// album editions, tries the covers again on MusicBrainz, then looks each still incomplete song up
// once more with the slow searches, one at a time. Work runs on the web's lookup pool, batch and
// details lookups behind an urgent lookup of the song being started; answers come back queued to
// the thread that made this object.
class LibraryLookups final : public MusicLookups
{
public:
    struct Parts
    {
        MusicWeb &web;
        const Clock &clock;
        // The information cache; it may block the first time it is asked for.
        std::function<MusicInfo &()> info;
        HostFileSystem &files;
        QString lyricsFolder;
        QString artworkFolder;
        LyricSearches &lyrics;
        const TtmlSongCheck &ttml;
        // Whether the desktop is busy now; asked from lookup threads.
        std::function<bool()> busy;
        // The whole library, for the edition pass; asked on this object's thread.
        std::function<QList<Track>()> library;
        // Hears the outcome of every lyrics file written.
        FailureNotice::Reporter lyricsWritten;
    };

    explicit LibraryLookups(Parts parts);
    ~LibraryLookups() override;

    bool needsLookup(const Track &track) const override;
    bool needsDetails(const Track &track) const override;
    void run(const QList<Track> &tracks, const CancelFlag &cancelled, std::function<void(const QString &, bool)> done,
             std::function<void(const QString &)> updated, std::function<void(bool)> finished) override;
    void lookUpNow(const Track &track, LookupPriority priority, const CancelFlag &cancelled, std::function<void()> early,
                   std::function<void(bool)> finished) override;
    void lookUpDetails(const Track &track, const QList<Track> &library, const CancelFlag &cancelled,
                       std::function<void(const QStringList &)> finished) override;

    // Runs fn for every item, at most limit at once and one while the desktop is busy, asking
    // again each time one ends; returns when every started fn has ended. Once cancelled starts
    // no more. Blocking; for lookup threads.
    static void forEach(MusicWeb &web, int count, int limit, const std::function<bool()> &busy,
                        const CancelFlag &cancelled, const std::function<void(int)> &fn);

private:
    void answer(std::function<void()> fn) const;

    Parts m_parts;
    // Answers are queued to this object's thread; none is posted once the destructor has ended
    // the web's work.
    QObject m_answers;
};
