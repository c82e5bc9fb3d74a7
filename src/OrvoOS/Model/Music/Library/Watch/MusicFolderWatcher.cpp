/*
 * Keeps one FolderWatcher per library folder and folds their signals into a single request for a
 * rescan. A change restarts the quiet timer, and a folder left unwatched starts the retry timer,
 * which renews itself until nothing is left out. watch() compares the new list with the old to
 * decide between topping up and starting afresh.
 */
#include "Model/Music/Library/Watch/MusicFolderWatcher.h"

#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"

MusicFolderWatcher::MusicFolderWatcher(Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

MusicFolderWatcher::~MusicFolderWatcher() = default;

void MusicFolderWatcher::watch(const QStringList &folders)
{
    QStringList sorted;
    for (const QString &folder : folders)
        sorted.append(HostFs::standardized(folder));
    // Sorting makes the comparison below blind to the order in which the folders were given.
    sorted.sort();
    if (sorted == m_watching && !m_watchers.empty()) {
        // The scan that called has just read the folders: one not watched is watched again
        // without a rescan.
        for (size_t i = 0; i < m_watchers.size(); ++i) {
            if (m_watchers[i]->isWatching())
                m_watchers[i]->retryUnwatched();
            else
                m_watchers[i]->watch(m_watching.at(qsizetype(i)), FolderWatcher::Scope::tree);
        }
        scheduleRetry();
        return;
    }
    // This also clears m_watching and drops a pending rescan, so the new list is stored only
    // afterwards.
    stop();
    m_watching = sorted;
    for (const QString &folder : std::as_const(sorted)) {
        auto *watcher = new FolderWatcher(m_clock, this);
        m_watchers.push_back(watcher);
        // Connected before watch() is called, so a signal sent while it runs is not missed.
        connect(watcher, &FolderWatcher::changed, this, &MusicFolderWatcher::changed);
        connect(watcher, &FolderWatcher::incomplete, this, &MusicFolderWatcher::scheduleRetry);
        watcher->watch(folder, FolderWatcher::Scope::tree);
    }
    scheduleRetry();
}

void MusicFolderWatcher::stop()
{
    m_pending.cancel();
    m_retry.cancel();
    m_watching.clear();
    for (FolderWatcher *watcher : m_watchers)
        delete watcher;
    m_watchers.clear();
}

QStringList MusicFolderWatcher::unwatched() const
{
    QStringList folders;
    for (const FolderWatcher *watcher : m_watchers)
        folders += watcher->unwatched();
    folders.sort();
    return folders;
}

void MusicFolderWatcher::scheduleRetry()
{
    // One retry at a time: a call while one is waiting leaves its time as it is.
    if (m_retry.isActive() || unwatched().isEmpty())
        return;
    m_retry = m_clock.after(kRetryMs, this, [this] {
        // What a retry watches reports a change once walked, since songs may have come meanwhile.
        for (FolderWatcher *watcher : m_watchers)
            watcher->retryUnwatched();
        scheduleRetry();
    });
}

void MusicFolderWatcher::changed()
{
    // Changes at 0 ms and 600 ms give one request, at 1600 ms.
    m_pending.cancel();
    m_pending = m_clock.after(kQuietMs, this, [this] { Q_EMIT rescanNeeded(); });
}

#include "moc_MusicFolderWatcher.cpp"
