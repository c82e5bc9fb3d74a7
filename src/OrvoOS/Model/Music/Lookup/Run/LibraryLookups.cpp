/*
 * Carries song lookups from the caller's thread to pool tasks and sends the results back as queued
 * callbacks. A batch, urgent or details lookup copies its arguments into its task, because the
 * call returns before the task is done. The task stores a cover in the shared information cache
 * before it posts the news, so a listener that reads the cache finds it there. The passes of a
 * batch run depend on their order: later ones read the cache to skip what earlier ones settled.
 */
#include "Model/Music/Lookup/Run/LibraryLookups.h"

#include "Core/Clock/Clock.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/AlbumCover.h"
#include "Model/Music/Lookup/EditionIdentify.h"
#include "Model/Music/Lookup/Run/LookupNeeds.h"
#include "Model/Music/Lookup/Track/TrackLookup.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"

#include <QHash>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>

namespace {

// An empty flag means the lookup cannot be cancelled.
bool isCancelled(const CancelFlag &cancelled)
{
    return cancelled && cancelled->load();
}

// Its own tags name the album, but no picture is shown.
bool placeholderSong(const Track &track)
{
    return track.hasOwnTags && !track.album.isEmpty() && track.artwork == QStringView(MusicFiles::kPlaceholderArtwork);
}

// A recorded cover counts only while its file is there and still a picture.
bool hasUsableArtwork(const std::optional<MusicInfoEntry> &entry)
{
    return entry && entry->artwork && ArtworkFile::usable(*entry->artwork);
}

// The songs grouped by album key, groups and songs in first-seen order.
QList<QList<Track>> albumGroups(const QList<Track> &tracks, const std::function<bool(const Track &)> &wanted)
{
    QList<QList<Track>> groups;
    // Holds positions in groups, not pointers, because appending may move the groups. Songs with
    // the keys A, B, A give two groups: the first and third song, then the second.
    QHash<QString, qsizetype> index;
    for (const Track &track : tracks) {
        if (!wanted(track))
            continue;
        const QString key = MusicLookup::albumKey(track);
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            index.insert(key, groups.size());
            groups.append({track});
        } else {
            groups[*found].append(track);
        }
    }
    return groups;
}

// The first song speaks for the whole group, so the group must not be empty; albumGroups makes a
// group only when it has a song for it. The song's artist stands in when the album artist is not
// tagged.
std::optional<QString> groupCover(const LookupCall &call, const QString &folder, const QList<Track> &group,
                                  bool musicBrainz)
{
    const Track &first = group.first();
    return MusicLookup::albumCover(call, folder, first.album,
                                   first.albumArtist.isEmpty() ? first.artist : first.albumArtist,
                                   MusicLookup::albumKey(first), musicBrainz);
}

// The batch and details lookups are background work; an urgent lookup runs at the priority asked,
// so the song being started goes ahead of queued batch work while the songs after it wait their turn.
LookupPool::Priority poolPriority(LookupPriority priority)
{
    return priority == LookupPriority::userInitiated ? LookupPool::Priority::userInitiated : LookupPool::Priority::utility;
}

struct ForEachState
{
    // Guards running. A body counts itself out under this lock, so forEach cannot miss an end
    // between its check and its wait.
    QMutex mutex;
    QWaitCondition ended;
    int running = 0;
};

} // namespace

LibraryLookups::LibraryLookups(Parts parts)
    : m_parts(std::move(parts))
{
}

LibraryLookups::~LibraryLookups()
{
    // Tasks hold a pointer to this object and use m_parts, so they must have ended before the
    // members go. Answers still queued are dropped by Qt when m_answers is destroyed.
    m_parts.web.shutDown();
    m_parts.web.pool().waitForDone();
}

void LibraryLookups::answer(std::function<void()> fn) const
{
    // Queued even when called on the receiving thread, so a callback does not run inside the call
    // that asked for it. The cast is needed because invokeMethod takes a non-const object.
    QMetaObject::invokeMethod(const_cast<QObject *>(&m_answers), std::move(fn), Qt::QueuedConnection);
}

bool LibraryLookups::needsLookup(const Track &track) const
{
    // run asks this on the caller's thread to pick its songs and again on a lookup thread before
    // the slow searches, so it must work from both.
    return MusicLookup::needsLookup(track, m_parts.info()[track.id], m_parts.files, m_parts.lyricsFolder,
                                    m_parts.clock.now());
}

bool LibraryLookups::needsDetails(const Track &track) const
{
    return MusicLookup::needsDetails(track, m_parts.info()[track.id], m_parts.clock.now());
}

void LibraryLookups::forEach(MusicWeb &web, int count, int limit, const std::function<bool()> &busy,
                             const CancelFlag &cancelled, const std::function<void(int)> &fn)
{
    // Shared with the bodies, which may still be leaving the lock when the last wait ends.
    const auto state = std::make_shared<ForEachState>();
    int next = 0;
    QMutexLocker lock(&state->mutex);
    while (true) {
        if (!isCancelled(cancelled)) {
            lock.unlock();
            // At most 4 run whatever the limit. The lock is released while busy is asked, so
            // bodies can report their end meanwhile. With 10 items and a limit of 4, items 0 to 3
            // start, and item 4 follows when one ends; if the desktop turns busy with 3 running,
            // the next item waits until all 3 have ended.
            const int allowed = std::min(limit, busy && busy() ? 1 : 4);
            lock.relock();
            while (state->running < allowed && next < count) {
                const int item = next++;
                ++state->running;
                // fn is held by reference, which is sound because forEach does not return until
                // running is 0, and a body counts down only after fn has returned.
                web.pool().start([state, &fn, item] {
                    fn(item);
                    QMutexLocker done(&state->mutex);
                    --state->running;
                    state->ended.wakeAll();
                });
            }
        }
        // Tested after the start loop, so 0 means that no item is left or that a cancel stopped
        // new ones. Bodies already running are waited for even after a cancel.
        if (state->running == 0)
            return;
        // Until one body ends; the allowance is asked afresh then.
        const int before = state->running;
        // In a batch run this thread is itself a pool task waiting for other tasks of the same
        // pool; the scope covers just that wait.
        LookupPool::TaskWaitScope lent;
        while (state->running >= before)
            state->ended.wait(&state->mutex);
    }
}

// The quick pass calls done for each song it starts, found or not; the slow pass calls it again
// only for a find. Songs not started because of a cancel get no done, but finished still comes,
// after the other answers.
void LibraryLookups::run(const QList<Track> &tracks, const CancelFlag &cancelled,
                         std::function<void(const QString &, bool)> done, std::function<void(const QString &)> updated,
                         std::function<void(bool)> finished)
{
    QList<Track> pending;
    for (const Track &track : tracks) {
        if (needsLookup(track))
            pending.append(track);
    }
    if (pending.isEmpty()) {
        answer([finished] { finished(false); });
        return;
    }
    // Copied before the task starts, so the edition pass sees the library as it was at this
    // moment. Without a reader the list is empty and that pass does nothing.
    const QList<Track> library = m_parts.library ? m_parts.library() : QList<Track>();
    m_parts.web.pool().start([this, pending, library, cancelled, done, updated, finished] {
        const LookupCall call{m_parts.web, false, cancelled};
        MusicInfo &info = m_parts.info();
        const TrackLookupParts parts{info, m_parts.files, m_parts.lyricsFolder, m_parts.artworkFolder,
                                     m_parts.lyrics, m_parts.ttml, m_parts.clock, m_parts.lyricsWritten};
        // Atomic because bodies on several threads set it. It and the lambdas below live in this
        // task, which outlasts the bodies because forEach waits for them.
        std::atomic<bool> changed = false;
        const auto coverFound = [&](const QList<Track> &group, const QString &path) {
            for (const Track &track : group) {
                MusicLookup::setArtwork(info, path, track.id);
                answer([updated, id = track.id] { updated(id); });
            }
            changed = true;
        };
        const auto early = [this, updated](const QString &id) {
            return [this, updated, id] { answer([updated, id] { updated(id); }); };
        };

        // Album covers first: one search serves every song of an album.
        const QList<QList<Track>> coverGroups = albumGroups(pending, placeholderSong);
        // MusicBrainz is left out here; groups still without a cover get it in a later pass.
        forEach(m_parts.web, int(coverGroups.size()), 4, m_parts.busy, cancelled, [&](int i) {
            if (const std::optional<QString> path = groupCover(call, m_parts.artworkFolder, coverGroups[i], false))
                coverFound(coverGroups[i], *path);
        });

        forEach(m_parts.web, int(pending.size()), 4, m_parts.busy, cancelled, [&](int i) {
            const Track &track = pending[i];
            const bool found = MusicLookup::lookUp(parts, call, track, false, early(track.id), false);
            if (found)
                changed = true;
            answer([done, id = track.id, found] { done(id, found); });
        });

        const QList<QList<Track>> albums
            = albumGroups(library, [](const Track &track) { return track.hasOwnTags && !track.album.isEmpty(); });
        for (const QList<Track> &album : albums) {
            // The first song's entry answers for the album. An album of 2 songs is passed over;
            // one of 3 is tried unless that entry already has an edition. These are albums of the
            // whole library, not just of the pending songs.
            if (album.size() < 3 || info[album.first().id].value_or(MusicInfoEntry{}).edition)
                continue;
            if (isCancelled(cancelled))
                break;
            if (MusicLookup::identifyEdition(call, info, m_parts.artworkFolder, album))
                changed = true;
        }

        for (const QList<Track> &group : coverGroups) {
            // Read afresh, since the first pass may have stored a cover; it writes the same path
            // to each song of a group, so checking the first is enough.
            if (hasUsableArtwork(info[group.first().id]))
                continue;
            if (isCancelled(cancelled))
                break;
            if (const std::optional<QString> path = groupCover(call, m_parts.artworkFolder, group, true))
                coverFound(group, *path);
        }

        // The slow searches, one song at a time, for what the passes above left incomplete.
        for (const Track &track : pending) {
            // The track is still the copy taken before the run, so it is the stored entry and
            // lyrics files, not the tags, that can show the song as complete now.
            if (!needsLookup(track))
                continue;
            if (isCancelled(cancelled))
                break;
            if (MusicLookup::lookUp(parts, call, track, true, early(track.id), false)) {
                changed = true;
                answer([done, id = track.id] { done(id, true); });
            }
        }
        answer([finished, result = changed.load()] { finished(result); });
    }, LookupPool::Priority::utility);
}

void LibraryLookups::lookUpNow(const Track &track, LookupPriority priority, const CancelFlag &cancelled,
                               std::function<void()> early, std::function<void(bool)> finished)
{
    m_parts.web.pool().start([this, track, cancelled, early, finished] {
        // The song about to play: its requests take the gates' reserve and go first.
        const LookupCall call{m_parts.web, true, cancelled};
        MusicInfo &info = m_parts.info();
        bool coverStored = false;
        // The cover comes before the longer lookup so that early can announce it at once; early
        // may be called again from lookUp. A cover already stored and usable saves the search.
        if (placeholderSong(track) && !hasUsableArtwork(info[track.id])) {
            if (const std::optional<QString> path = MusicLookup::albumCover(call, m_parts.artworkFolder, track, true)) {
                MusicLookup::setArtwork(info, *path, track.id);
                answer(early);
                coverStored = true;
            }
        }
        const TrackLookupParts parts{info, m_parts.files, m_parts.lyricsFolder, m_parts.artworkFolder,
                                     m_parts.lyrics, m_parts.ttml, m_parts.clock, m_parts.lyricsWritten};
        const bool changed = MusicLookup::lookUp(parts, call, track, true, [this, early] { answer(early); }, false);
        // lookUp reports only its own changes, so a cover stored above is added to the result.
        answer([finished, result = coverStored || changed] { finished(result); });
    }, poolPriority(priority));
}

void LibraryLookups::lookUpDetails(const Track &track, const QList<Track> &library, const CancelFlag &cancelled,
                                   std::function<void(const QStringList &)> finished)
{
    m_parts.web.pool().start([this, track, library, cancelled, finished] {
        const LookupCall call{m_parts.web, false, cancelled};
        MusicInfo &info = m_parts.info();
        if (placeholderSong(track)) {
            // A cover found here ends the lookup and reports every song it was stored for; only
            // without one does the task go on to the song's own details.
            const std::optional<QString> path = MusicLookup::albumCover(call, m_parts.artworkFolder, track, false);
            const QString key = MusicLookup::albumKey(track);
            QStringList ids;
            for (const Track &song : library) {
                if (song.artwork == QStringView(MusicFiles::kPlaceholderArtwork) && MusicLookup::albumKey(song) == key)
                    ids.append(song.id);
            }
            // The song may be missing from the library list given; it must still get its stamp and
            // cover.
            if (ids.isEmpty())
                ids.append(track.id);
            const QDateTime now = m_parts.clock.now();
            for (const QString &id : std::as_const(ids)) {
                info.update(id, [&](MusicInfoEntry &entry) {
                    // Stamped on a hit and on a miss, for all the songs of the album. If three
                    // songs share a missing cover, one search keeps needsDetails from asking for
                    // the other two until the retry time has passed. A miss leaves an earlier
                    // artwork path as it is.
                    entry.coverTry = now;
                    if (path)
                        entry.artwork = *path;
                });
            }
            if (path) {
                answer([finished, ids] { finished(ids); });
                return;
            }
        }
        const TrackLookupParts parts{info, m_parts.files, m_parts.lyricsFolder, m_parts.artworkFolder,
                                     m_parts.lyrics, m_parts.ttml, m_parts.clock, m_parts.lyricsWritten};
        const bool changed = MusicLookup::lookUp(parts, call, track, false, {}, true);
        answer([finished, id = track.id, changed] { finished(changed ? QStringList{id} : QStringList()); });
    }, LookupPool::Priority::utility);
}
