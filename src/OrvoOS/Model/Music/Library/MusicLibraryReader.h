#pragma once

#include "Model/Music/Library/CancelFlag.h"
#include "Model/Music/Library/LibraryIndex.h"
#include "Model/Music/Library/Track.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// What a completed scan found: the songs in library order, their index, and the folders to watch
// for changes (the own Music folder, then every source that is a folder now).
struct LibraryScan
{
    LibraryScan() = default;
    // Indexes the songs where the scan is made, so that its landing on the main thread only swaps.
    LibraryScan(QList<Track> found, QStringList watch)
        : tracks(std::move(found)), watchFolders(std::move(watch)), index(LibraryIndex::of(tracks))
    {
    }

    QList<Track> tracks;
    QStringList watchFolders;
    LibraryIndex index;
};

// The library's disk work as the player drives it. Every operation works off the main thread and
// answers on it, once; the cancel flag asks the work to stop, and what a cancelled operation
// answers is not used.
class MusicLibraryReader
{
public:
    virtual ~MusicLibraryReader() = default;

    // Lists and reads every song.
    virtual void scan(const CancelFlag &cancelled, std::function<void(const LibraryScan &)> done) = 0;
    // Reads one song's file again; none when it can no longer be read.
    virtual void read(const QString &path, const CancelFlag &cancelled,
                      std::function<void(const std::optional<Track> &)> done)
        = 0;
    // Trims the caches, at background priority.
    virtual void prune(const CancelFlag &cancelled, std::function<void()> done) = 0;
};
