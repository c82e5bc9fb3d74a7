#include "Model/Music/Library/MusicLibraryDisk.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

MusicLibraryPaths MusicLibraryPaths::standard()
{
    return {AppPaths::supportDir() + QStringLiteral("/MusicLibrary.json"), AppPaths::music().toLocalFile(),
            AppPaths::cachesDir(), AppPaths::supportDir(), Playlists::standardPath()};
}

MusicLibraryDisk::MusicLibraryDisk(const MusicLibraryPaths &paths, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_ownMusic(paths.ownMusic)
    , m_cache(std::make_unique<MusicCache>(paths.cacheRoot, paths.support))
    , m_sources(std::make_unique<MusicSources>(paths.sourcesFile, paths.ownMusic))
    , m_infoPath(m_cache->info())
    , m_pool(std::make_unique<QThreadPool>())
    , m_background(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(2);
    m_background->setMaxThreadCount(1);
    m_background->setThreadPriority(QThread::LowestPriority);
}

MusicLibraryDisk::~MusicLibraryDisk()
{
    // The work still running holds references into this object; what it answers is dropped.
    m_pool->waitForDone();
    m_background->waitForDone();
    if (m_info)
        m_info->waitForWrites();
}

MusicInfo &MusicLibraryDisk::info()
{
    QMutexLocker lock(&m_infoLock);
    if (!m_info)
        m_info = std::make_unique<MusicInfo>(m_infoPath, m_clock);
    return *m_info;
}

void MusicLibraryDisk::scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done)
{
    whenDone(QtConcurrent::run(m_pool.get(), [this, cancelled] {
        LibraryScan found;
        found.tracks = MusicFiles::scan(*m_sources, info(), *m_cache, [&cancelled] { return cancelled->load(); });
        if (cancelled->load())
            return found;
        found.watchFolders.append(m_ownMusic);
        for (const QString &root : m_sources->roots()) {
            if (HostFs::isFolder(root, true))
                found.watchFolders.append(root);
        }
        return found;
    }), this, std::move(done));
}

void MusicLibraryDisk::read(const QString &path, const CancelFlag &cancelled,
                            std::function<void(const std::optional<Track> &)> done)
{
    whenDone(QtConcurrent::run(m_pool.get(), [this, path, cancelled]() -> std::optional<Track> {
        if (cancelled->load())
            return std::nullopt;
        return MusicFiles::track(path, info(), *m_cache);
    }), this, std::move(done));
}

void MusicLibraryDisk::prune(const CancelFlag &cancelled, std::function<void()> done)
{
    whenDone(QtConcurrent::run(m_background.get(), [this, cancelled] {
        m_cache->prune(m_clock, info(), [&cancelled] { return cancelled->load(); });
    }), this, std::move(done));
}

#include "moc_MusicLibraryDisk.cpp"
