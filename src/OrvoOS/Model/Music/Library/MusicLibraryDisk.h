#pragma once

#include "Model/Music/Library/MusicLibraryReader.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class Clock;
class MusicCache;
class MusicInfo;
class MusicSources;
class QThreadPool;

// Where the library's files are: the sources' file and the own Music folder, the cache folders
// (with the earlier support folder), and the information cache's file.
struct MusicLibraryPaths
{
    QString sourcesFile;
    QString ownMusic;
    QString cacheRoot;
    QString support;
    QString playlistsFile;

    // The program's: the support folder, the private disk's Music folder and the caches folder.
    static MusicLibraryPaths standard();
};

// The library on the disk: scans and reads songs through MusicFiles over the sources, the cache
// and the information cache, and prunes the cache, each on a worker. Scans and reads share a pool
// of normal priority; pruning has one thread of the lowest priority. The information cache is
// read from its file on first use, on a worker. Lives on the main thread.
class MusicLibraryDisk : public QObject, public MusicLibraryReader
{
    Q_OBJECT

public:
    MusicLibraryDisk(const MusicLibraryPaths &paths, const Clock &clock, QObject *parent = nullptr);
    ~MusicLibraryDisk() override;

    void scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done) override;
    void read(const QString &path, const CancelFlag &cancelled,
              std::function<void(const std::optional<Track> &)> done) override;
    void prune(const CancelFlag &cancelled, std::function<void()> done) override;

    const MusicCache &cache() const { return *m_cache; }
    MusicSources &sources() const { return *m_sources; }
    // Blocks on the disk the first time: on a worker only.
    MusicInfo &info();

private:
    const Clock &m_clock;
    const QString m_ownMusic;
    std::unique_ptr<MusicCache> m_cache;
    std::unique_ptr<MusicSources> m_sources;
    const QString m_infoPath;
    QMutex m_infoLock;
    std::unique_ptr<MusicInfo> m_info;
    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<QThreadPool> m_background;
};
