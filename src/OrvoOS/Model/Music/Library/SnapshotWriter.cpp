/*
 * Runs at most one pool job per writer, which goes on taking the newest posted encoder until the
 * last number written matches the last one posted.
 */
#include "Model/Music/Library/SnapshotWriter.h"

#include "Platform/StateFile.h"

#include <QThreadPool>

#include <utility>

SnapshotWriter::SnapshotWriter(const QString &path)
    : m_path(path)
{
}

SnapshotWriter::~SnapshotWriter()
{
    // The job uses this object's members, so they must outlive it.
    waitForWrites();
}

void SnapshotWriter::post(Encode encode)
{
    QMutexLocker locker(&m_lock);
    m_pending = std::move(encode);
    ++m_posted;
    // The running job compares the counters under this lock before it stops, so it can't miss this
    // post.
    if (m_running)
        return;
    m_running = true;
    QThreadPool::globalInstance()->start([this] { run(); });
}

void SnapshotWriter::run()
{
    QMutexLocker locker(&m_lock);
    while (m_posted > m_written) {
        // Taken, so the state's copy goes once written and the poster changes its own without
        // copying it again.
        const Encode encode = std::exchange(m_pending, {});
        // Read under the same lock as the take: if 4 and 5 are posted while 3 is being written,
        // the next round takes 5 and 4 is never encoded.
        const quint64 number = m_posted;
        locker.unlock();
        StateFile::write(m_path, encode());
        locker.relock();
        m_written = number;
    }
    m_running = false;
    m_idle.wakeAll();
}

void SnapshotWriter::waitForWrites()
{
    QMutexLocker locker(&m_lock);
    while (m_running)
        m_idle.wait(&m_lock);
}
