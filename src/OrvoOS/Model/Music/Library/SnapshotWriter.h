#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>

// Puts whole snapshots of a state file on disk, atomically, off the caller's thread. A snapshot
// is posted as a function that encodes it, holding a copy of the state (a cheap one, of shared
// data), and is encoded on the writer's thread too, so posting under a lock never holds the lock
// for the encoding. Snapshots are numbered as they are posted; one writer at a time encodes and
// writes the newest and passes over any older than the last it wrote, so a slow write never lands
// after a newer one. Posting never waits for the disk. A failed write is not retried: the next
// post writes everything again.
class SnapshotWriter
{
public:
    using Encode = std::function<QByteArray()>;

    explicit SnapshotWriter(const QString &path);
    // Waits for the write under way.
    ~SnapshotWriter();

    QString path() const { return m_path; }

    // encode runs on the writer's thread, unless a newer post overtakes it first.
    void post(Encode encode);
    // Returns once every snapshot posted so far is written (or its write failed).
    void waitForWrites();

private:
    void run();

    const QString m_path;
    QMutex m_lock;
    QWaitCondition m_idle;
    Encode m_pending;
    quint64 m_posted = 0;
    quint64 m_written = 0;
    bool m_running = false;
};
