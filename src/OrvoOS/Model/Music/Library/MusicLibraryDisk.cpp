/*
 * Runs scans, single reads and pruning as tasks on two thread pools, handing each future to
 * whenDone with the caller's callback. Tasks capture the shared Stores rather than the object, so
 * they can outlast it. They ask Stores whether to stop, which joins the caller's cancel flag with
 * the closing flag the destructor raises. The information cache is created inside Stores by
 * whichever call needs it first.
 */
#include "Model/Music/Library/MusicLibraryDisk.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/OffThreadRelease.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <vector>

namespace {

// A pool left to work stuck on the disk: never joined, so the program can end, and kept where the
// leak checker sees it in use until then.
void leaveRunning(std::unique_ptr<QThreadPool> pool)
{
    // Destroying a QThreadPool waits for its tasks, so release() gives up ownership without
    // running the destructor.
    static auto *left = new std::vector<QThreadPool *>;
    left->push_back(pool.release());
}

} // namespace

MusicLibraryPaths MusicLibraryPaths::standard()
{
    return {AppPaths::supportDir() + QStringLiteral("/MusicLibrary.json"), AppPaths::music().toLocalFile(),
            AppPaths::cachesDir(), AppPaths::supportDir(), Playlists::standardPath()};
}

struct MusicLibraryDisk::Stores
{
    Stores(const MusicLibraryPaths &paths, const Clock &clock, FailureNotice::Reporter sourcesWritten)
        : clock(clock)
        , ownMusic(paths.ownMusic)
        , cache(paths.cacheRoot, paths.support)
        , sources(paths.sourcesFile, paths.ownMusic, std::move(sourcesWritten))
        , infoPath(cache.info())
    {
    }

    // The lock covers both the test and the creation, so two workers arriving together get one
    // cache, the second waiting while the first reads the file. It is never replaced, so the
    // reference stays good as long as the stores.
    MusicInfo &info()
    {
        QMutexLocker lock(&infoLock);
        if (!loadedInfo)
            loadedInfo = std::make_unique<MusicInfo>(infoPath, clock);
        return *loadedInfo;
    }

    // The work's own request to stop, or the disk going.
    bool stopped(const CancelFlag &cancelled) const { return cancelled->load() || closing.load(); }

    const Clock &clock;
    const QString ownMusic;
    MusicCache cache;
    MusicSources sources;
    // Declared after `cache`, which must be built before its info() can supply this path.
    const QString infoPath;
    QMutex infoLock;
    std::unique_ptr<MusicInfo> loadedInfo;
    std::atomic_bool closing{false};
};

MusicLibraryDisk::MusicLibraryDisk(const MusicLibraryPaths &paths, const Clock &clock,
                                   FailureNotice::Reporter sourcesWritten, QObject *parent)
    : QObject(parent)
    , m_stores(std::make_shared<Stores>(paths, clock, std::move(sourcesWritten)))
    , m_pool(std::make_unique<QThreadPool>())
    , m_background(std::make_unique<QThreadPool>())
{
    // With two threads a single read can run beside a long scan instead of queuing behind it.
    m_pool->setMaxThreadCount(2);
    m_background->setMaxThreadCount(1);
    m_background->setThreadPriority(QThread::LowestPriority);
}

MusicLibraryDisk::~MusicLibraryDisk()
{
    // Work under way stops at its next file and its answer is dropped. A pool still busy once the
    // wait is over is stuck on the disk and left running; the stores it holds stay with it.
    m_stores->closing.store(true);
    // One deadline serves both pools: if the scans take 1500 ms, pruning gets 500, and with
    // nothing left waitForDone(0) only checks.
    const QDeadlineTimer deadline(kLongestEndWaitMs);
    const bool scansEnded = m_pool->waitForDone(int(deadline.remainingTime()));
    const bool pruningEnded = m_background->waitForDone(int(deadline.remainingTime()));
    if (!scansEnded)
        leaveRunning(std::move(m_pool));
    if (!pruningEnded)
        leaveRunning(std::move(m_background));
    // Work left behind may still be using the information cache, so nothing here touches it or
    // waits for its writes.
    if (!scansEnded || !pruningEnded)
        return;
    // No worker remains, so the pointer is read without the lock. Going through info() could load
    // the file merely to wait on it.
    if (m_stores->loadedInfo)
        m_stores->loadedInfo->waitForWrites();
}

const MusicCache &MusicLibraryDisk::cache() const
{
    return m_stores->cache;
}

MusicSources &MusicLibraryDisk::sources() const
{
    return m_stores->sources;
}

MusicInfo &MusicLibraryDisk::info()
{
    return m_stores->info();
}

void MusicLibraryDisk::scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done)
{
    whenDone(QtConcurrent::run(m_pool.get(), [stores = m_stores, cancelled] {
        const auto stopped = [&] { return stores->stopped(cancelled); };
        QList<Track> tracks = MusicFiles::scan(stores->sources, stores->info(), stores->cache, stopped);
        // Reading every file left the worker's memory full of freed pieces between the tracks.
        OffThreadRelease::trimMemory();
        // Asked again because a scan that was cut short returns an empty list, which must not go
        // on to be paired with folders to watch.
        if (stopped())
            return LibraryScan();
        QStringList watchFolders{stores->ownMusic};
        for (const QString &root : stores->sources.roots()) {
            if (HostFs::isFolder(root, true))
                watchFolders.append(root);
        }
        return LibraryScan(std::move(tracks), std::move(watchFolders));
    }), this, std::move(done));
}

void MusicLibraryDisk::read(const QString &path, const CancelFlag &cancelled,
                            std::function<void(const std::optional<Track> &)> done)
{
    whenDone(QtConcurrent::run(m_pool.get(), [stores = m_stores, path, cancelled]() -> std::optional<Track> {
        // The task may have been cancelled while queued; once the file is being read, the flag is
        // not looked at again.
        if (stores->stopped(cancelled))
            return std::nullopt;
        return MusicFiles::track(path, stores->info(), stores->cache);
    }), this, std::move(done));
}

void MusicLibraryDisk::prune(const CancelFlag &cancelled, std::function<void()> done)
{
    // This pool's single thread makes overlapping prune requests run one after another.
    whenDone(QtConcurrent::run(m_background.get(), [stores = m_stores, cancelled] {
        stores->cache.prune(stores->clock, stores->info(), [&] { return stores->stopped(cancelled); });
    }), this, std::move(done));
}

#include "moc_MusicLibraryDisk.cpp"
