/*
 * Keeps the player's song list, its index and the sets of ids being looked up in step with work
 * that ends later in callbacks. A scan replaces the whole list through finishScan(), while a
 * lookup that found something goes through refresh() and finishRefresh(), which swap in a single
 * song. Both ways end in bumpRevision(), except for a scan that changed nothing. Each callback
 * checks that the object still exists and that its scan flag or task still counts before it
 * touches state, and playerQuitting() voids them all at once.
 */
#include "Model/Music/Player/PlayerLibrary.h"

#include "Core/Assets/Assets.h"
#include "Model/Files/OffThreadRelease.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/MusicLibraryReader.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicPlayerRef.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Order and length count too: the four-iterator std::equal is false for lists of different sizes,
// so a song added, removed or moved makes the lists differ.
bool sameTracks(const QList<Track> &a, const QList<Track> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Track &x, const Track &y) { return x.sameContents(y); });
}

} // namespace

PlayerLibrary::PlayerLibrary(MusicPlayer &player, MusicPlayerRef &ref, MusicLibraryReader &reader,
                             MusicLookups &lookups, QObject *parent)
    : QObject(parent), m_player(player), m_ref(ref), m_reader(reader), m_lookups(lookups)
{
    connect(&player, &MusicPlayer::quitting, this, &PlayerLibrary::playerQuitting);
    connect(&player, &MusicPlayer::lookupWanted, this, &PlayerLibrary::lookUpFirst);
}

PlayerLibrary::~PlayerLibrary()
{
    // The flag is shared with the running scan, which can outlive this object; its callback then
    // finds a null QPointer and does nothing.
    if (m_scan)
        m_scan->store(true);
}

void PlayerLibrary::rescanLibrary()
{
    if (m_ref.shared != &m_player)
        return;
    if (m_scan)
        m_scan->store(true);
    const CancelFlag scan = makeCancelFlag();
    m_scan = scan;
    // The result counts only while its own flag is still the one in m_scan. A newer rescan or a
    // quit has set the old flag and replaced or cleared m_scan, so a late result can't overwrite
    // newer state.
    m_reader.scan(scan, [self = QPointer(this), scan](const LibraryScan &found) {
        if (!self || scan->load() || self->m_scan != scan)
            return;
        self->m_scan.reset();
        self->finishScan(found);
    });
}

void PlayerLibrary::finishScan(const LibraryScan &scan)
{
    Q_EMIT watchListFound(scan.watchFolders);
    // The exchange stands first so that m_scanned is set on every scan. On the first one the ||
    // skips the comparison, so even an empty library counts as a change and moves the revision
    // from 0 to 1.
    const bool changed = !std::exchange(m_scanned, true) || !sameTracks(scan.tracks, m_player.library());
    if (!changed) {
        m_player.restorePlayback(scan.tracks);
        return;
    }
    // The scan's worker indexed the songs: landing them only swaps lists, and what they replace
    // is freed on a worker once the views have let go of it.
    QList<Track> replaced = m_player.library();
    // The old index is moved out whole, so its tables can be released below. From here on m_index
    // is the new one, which replaceTracks() reads.
    LibraryIndex replacedIndex = std::exchange(m_index, scan.index);
    m_player.setLibrary(scan.tracks);
    m_libraryForLookup = scan.tracks;
    m_player.replaceTracks(m_index.byID);
    m_player.restorePlayback(scan.tracks);
    bumpRevision();
    OffThreadRelease::release(std::move(replaced));
    OffThreadRelease::release(std::move(replacedIndex.byID));
    OffThreadRelease::release(std::move(replacedIndex.search));
    if (m_pruned)
        return;
    // Pruning is started once in this object's life, after the first scan that gets this far.
    m_pruned = true;
    const BackgroundTasks::Task task = m_tasks.start();
    m_reader.prune(task.cancelled, [self = QPointer(this), task] {
        if (self)
            self->m_tasks.finish(task);
    });
}

void PlayerLibrary::refresh(const QString &id)
{
    // The id is resolved against the current library, so a song that has left it, or one without a
    // path, is not read.
    const QList<Track> &library = m_player.library();
    const auto found = std::find_if(library.cbegin(), library.cend(), [&](const Track &t) { return t.id == id; });
    if (found == library.cend() || found->path.isEmpty())
        return;
    const BackgroundTasks::Task task = m_tasks.start();
    // finish() is called before the result is looked at, so the task is closed even when the song
    // could not be read.
    m_reader.read(found->path, task.cancelled, [self = QPointer(this), task](const std::optional<Track> &read) {
        if (!self || !self->m_tasks.finish(task) || !read)
            return;
        self->finishRefresh(*read);
    });
}

void PlayerLibrary::finishRefresh(const Track &read)
{
    Track track = read;
    const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
    QList<Track> library = m_player.library();
    // A song without a cover of its own borrows one from the first other song with the same album
    // text. With songs A (placeholder) and B (real cover) both on "Blue", re-reading A gives it
    // B's artwork. An empty album never matches, or all songs without an album would share a
    // cover.
    if (track.artwork == placeholder && !track.album.isEmpty()) {
        const auto lender = std::find_if(library.cbegin(), library.cend(), [&](const Track &t) {
            return t.id != track.id && t.album == track.album && t.artwork != placeholder;
        });
        if (lender != library.cend())
            track.artwork = lender->artwork;
    }
    // A cover that changed on disk is drawn anew.
    Assets::forget(track.artwork);
    // Sent after the forget() above, so a view that redraws at once does not get the old picture
    // back.
    Q_EMIT artworkChanged(track.artwork);
    // A re-read follows a lookup that may have written what a track does not hold (lyrics, for
    // one), so it notifies even when the track reads back alike.
    const auto entry = std::find_if(library.begin(), library.end(), [&](const Track &t) { return t.id == track.id; });
    // The song may have left the library while it was being read. The list and index then stay as
    // they are, but the player's own tracks are still replaced below.
    if (entry != library.end()) {
        // The search index runs parallel to the library, so the song's place in one is its place
        // in the other; the size check below guards against a shorter index.
        const qsizetype at = entry - library.begin();
        *entry = track;
        m_player.setLibrary(library);
        m_index.byID.insert(track.id, track);
        if (at < m_index.search.size())
            m_index.search[at] = SearchTrack::make(track.id, track.title, track.artist, track.artwork);
    }
    m_libraryForLookup = library;
    m_player.replaceTracks({{track.id, track}});
    bumpRevision();
}

void PlayerLibrary::lookUpMissingInfo(const QSet<QString> &ids)
{
    // One batch runs at a time, and later requests merge. If {b, c} and then {d} are asked for
    // during a batch, a single follow-up gets {b, c, d}.
    if (m_lookup) {
        m_lookupAgainAfter = true;
        m_pendingIDs.unite(ids);
        return;
    }
    QList<Track> songs;
    QSet<QString> songIDs;
    // Walking the library rather than the ids gives the batch library order and drops ids that are
    // no longer in it.
    for (const Track &track : m_player.library()) {
        if (ids.contains(track.id) && m_lookups.needsLookup(track)) {
            songs.append(track);
            songIDs.insert(track.id);
        }
    }
    if (songs.isEmpty())
        return;
    setLookingUp(songIDs);
    const BackgroundTasks::Task task = m_tasks.start();
    // Set before run(), so that a batch ending at once would still have its mark cleared by
    // finishMissingInfo() and not block later ones.
    m_lookup = task;
    const QPointer self(this);
    m_lookups.run(
        songs, task.cancelled,
        [self, task](const QString &id, bool found) {
            // current() only checks the task, as more results may follow; the last callback below
            // closes it with finish().
            if (self && self->m_tasks.current(task))
                self->recordLookupResult(id, found);
        },
        [self, task](const QString &id) {
            if (self && self->m_tasks.current(task))
                self->refresh(id);
        },
        [self, task](bool needsRescan) {
            if (self && self->m_tasks.finish(task))
                self->finishMissingInfo(needsRescan);
        });
}

void PlayerLibrary::recordLookupResult(const QString &id, bool found)
{
    QSet<QString> lookingUp = m_lookingUp;
    lookingUp.remove(id);
    setLookingUp(lookingUp);
    if (found)
        refresh(id);
}

void PlayerLibrary::finishMissingInfo(bool needsRescan)
{
    // Cleared before the follow-up starts, or lookUpMissingInfo() would take the batch as still
    // running and queue the ids again.
    m_lookup.reset();
    // Only the urgent lookups still in flight keep their spinners.
    setLookingUp(m_lookingUpNow);
    // Both are emptied before the new batch starts, so ids asked for during that batch collect
    // afresh.
    const bool again = std::exchange(m_lookupAgainAfter, false);
    const QSet<QString> pending = std::exchange(m_pendingIDs, {});
    if (needsRescan)
        rescanLibrary();
    if (again)
        lookUpMissingInfo(pending);
}

void PlayerLibrary::lookUpFirst(const Track &track, LookupPriority priority)
{
    // m_lookingUpNow is what keeps a second urgent lookup of the same song from starting;
    // finishFirstLookup() takes the id out again.
    if (!m_lookups.needsLookup(track) || m_lookingUpNow.contains(track.id))
        return;
    m_lookingUpNow.insert(track.id);
    setLookingUp(m_lookingUp + QSet<QString>{track.id});
    const BackgroundTasks::Task task = m_tasks.start();
    const QPointer self(this);
    m_lookups.lookUpNow(
        track, priority, task.cancelled,
        [self, task, id = track.id] {
            if (self && self->m_tasks.current(task))
                self->refresh(id);
        },
        [self, task, id = track.id](bool found) {
            if (self && self->m_tasks.finish(task))
                self->finishFirstLookup(id, found);
        });
}

void PlayerLibrary::finishFirstLookup(const QString &id, bool found)
{
    m_lookingUpNow.remove(id);
    QSet<QString> lookingUp = m_lookingUp;
    lookingUp.remove(id);
    setLookingUp(lookingUp);
    if (found)
        refresh(id);
}

void PlayerLibrary::wantDetails(const Track &track)
{
    // The id stays in m_detailAsked after the lookup ends, so a song for which nothing was found
    // isn't asked about each time.
    if (!m_lookups.needsDetails(track) || m_detailAsked.contains(track.id))
        return;
    m_detailAsked.insert(track.id);
    m_detailQueue.append(track);
    runDetails();
}

void PlayerLibrary::lookUpAgain(const QSet<QString> &ids)
{
    // Only forgets that the songs were asked for; the next wantDetails() queues them.
    m_detailAsked.subtract(ids);
}

void PlayerLibrary::runDetails()
{
    // Works as a chain: each finished lookup calls this again for the next song, until the queue
    // is empty.
    if (m_detailRunning || m_detailQueue.isEmpty())
        return;
    m_detailRunning = true;
    const Track track = m_detailQueue.takeFirst();
    const BackgroundTasks::Task task = m_tasks.start();
    m_lookups.lookUpDetails(track, m_libraryForLookup, task.cancelled,
                            [self = QPointer(this), task](const QStringList &changed) {
        // After a quit the chain stops here; the quit already reset the flag.
        if (!self || !self->m_tasks.finish(task))
            return;
        for (const QString &id : changed)
            self->refresh(id);
        // Must fall before the call below, which would otherwise return at once and leave the
        // queue standing.
        self->m_detailRunning = false;
        self->runDetails();
    });
}

void PlayerLibrary::playerQuitting()
{
    // The cancelled tasks' callbacks return early, so none of them will tidy up; the rest of this
    // method resets by hand what they would have reset.
    m_tasks.cancelAll();
    if (m_scan) {
        m_scan->store(true);
        m_scan.reset();
    }
    m_lookup.reset();
    m_lookupAgainAfter = false;
    m_pendingIDs.clear();
    m_detailQueue.clear();
    m_detailAsked.clear();
    m_detailRunning = false;
    setLookingUp({});
    m_lookingUpNow.clear();
    // Another player may have registered since; its entry must stay.
    if (m_ref.shared == &m_player) {
        m_ref.shared = nullptr;
        Q_EMIT unregistered();
    }
}

void PlayerLibrary::setLookingUp(const QSet<QString> &ids)
{
    // Signals only on a real change, so callers can pass a set without comparing it first.
    if (ids == m_lookingUp)
        return;
    m_lookingUp = ids;
    Q_EMIT lookingUpChanged();
}

void PlayerLibrary::bumpRevision()
{
    ++m_libraryRevision;
    Q_EMIT libraryRevisionChanged();
}

QStringList PlayerLibrary::lookingUpList() const
{
    // QSet has no fixed order; sorting gives the same ids the same list each time.
    QStringList ids(m_lookingUp.cbegin(), m_lookingUp.cend());
    ids.sort();
    return ids;
}

#include "moc_PlayerLibrary.cpp"
