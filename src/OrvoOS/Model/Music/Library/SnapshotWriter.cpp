#include "Model/Music/Library/SnapshotWriter.h"

#include "Platform/StateFile.h"

#include <QThreadPool>

SnapshotWriter::SnapshotWriter(const QString &path)
    : m_path(path)
{
}

SnapshotWriter::~SnapshotWriter()
{
    waitForWrites();
}

void SnapshotWriter::post(const QByteArray &bytes)
{
    QMutexLocker locker(&m_lock);
    m_pending = bytes;
    ++m_posted;
    if (m_running)
        return;
    m_running = true;
    QThreadPool::globalInstance()->start([this] { run(); });
}

void SnapshotWriter::run()
{
    QMutexLocker locker(&m_lock);
    while (m_posted > m_written) {
        const QByteArray bytes = m_pending;
        const quint64 number = m_posted;
        locker.unlock();
        StateFile::write(m_path, bytes);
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
