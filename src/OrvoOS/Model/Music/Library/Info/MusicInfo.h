#pragma once

#include "Model/Music/Library/Info/MusicInfoEntry.h"
#include "Model/Music/Library/SnapshotWriter.h"

#include <QMutex>
#include <QString>

#include <functional>

class Clock;

// The one per-song information cache, mirrored whole in "MusicInfo.json". Callable from any
// thread. Every change posts its snapshot while still holding the lock, so snapshots reach the
// writer in the order of the changes and a late save never undoes a later change on disk (a
// reset, say); the writer encodes it. Readers never wait for the disk, nor for an encoding.
class MusicInfo
{
public:
    // Reads the file at once (make it where blocking is fine): a missing or undecodable file is
    // an empty table, left in place until the first save.
    MusicInfo(const QString &filePath, const Clock &clock);
    ~MusicInfo();

    QString filePath() const { return m_writer.path(); }

    std::optional<MusicInfoEntry> operator[](const QString &id) const;
    // Stamps the entries of these songs as used now, at most once a day each; writes only when
    // one changed. Creates no entry.
    void markUsed(const QStringList &ids);
    // Drops these songs' entries; writes the file even when none was there.
    void reset(const QStringList &ids);
    // Keeps the entries whose last use (else last lookup) is not before the cut-off; writes only
    // when one went.
    void prune(const QDateTime &olderThan);
    // Stores an entry whole. Writes the file.
    void set(const QString &id, const MusicInfoEntry &entry);
    // Changes one song's entry under the lock, starting from a blank entry when it has none, and
    // writes the file when the entry changed. Writers that each change their own fields this way
    // lose none of each other's changes, as a read, change and set could. `change` runs with the
    // lock held: it must not call back into the cache.
    void update(const QString &id, const std::function<void(MusicInfoEntry &)> &change);

    // Returns once every change made so far is on disk (or its write failed).
    void waitForWrites();

private:
    // With the lock held.
    void saveLocked();

    const Clock &m_clock;
    mutable QMutex m_lock;
    MusicInfoTable m_entries;
    SnapshotWriter m_writer;
};
