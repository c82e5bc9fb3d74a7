#pragma once

#include "Core/WorkScheduler/FailureNotice.h"
#include "Model/Music/Library/MusicLibraryReader.h"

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
    // The longest the disk waits, as it goes, for its work to stop: work stuck in a read that
    // never returns (a hung network mount) is left behind to end with the process.
    static constexpr int kLongestEndWaitMs = 2000;

    // sourcesWritten hears the outcome of every write of the sources' file.
    MusicLibraryDisk(const MusicLibraryPaths &paths, const Clock &clock, FailureNotice::Reporter sourcesWritten = {},
                     QObject *parent = nullptr);
    ~MusicLibraryDisk() override;

    void scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done) override;
    void read(const QString &path, const CancelFlag &cancelled,
              std::function<void(const std::optional<Track> &)> done) override;
    void prune(const CancelFlag &cancelled, std::function<void()> done) override;

    const MusicCache &cache() const;
    MusicSources &sources() const;
    // Blocks on the disk the first time: on a worker only.
    MusicInfo &info();

private:
    // What the work uses, shared with it, so that work left behind never reaches freed memory.
    struct Stores;

    std::shared_ptr<Stores> m_stores;
    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<QThreadPool> m_background;
};
