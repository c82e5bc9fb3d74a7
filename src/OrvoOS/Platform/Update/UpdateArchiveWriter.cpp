/*
 * Hands chunks from the owner's thread to a pool worker through a locked queue. The first chunk
 * queued starts a worker, which drains the queue and leaves; a later chunk starts another. Both
 * sides share the state by shared pointer, so a worker can outlast the writer. Results travel back
 * as queued calls that emit the signals on the owner's thread.
 */
#include "Platform/Update/UpdateArchiveWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QThreadPool>

#include <atomic>
#include <deque>

struct UpdateArchiveWriter::State
{
    QString path;
    Open open;

    // Guards the queue, the draining flag and the owner; the owner is cleared when it goes, so a
    // worker never posts to a writer that is gone.
    QMutex mutex;
    // The flag marks the entry from finish(), after which the file is closed.
    std::deque<std::pair<QByteArray, bool>> queue;
    bool draining = false;
    bool stopped = false;
    UpdateArchiveWriter *owner = nullptr;
    // Atomic because the worker lowers it, and pending() reads it, without the mutex.
    std::atomic<qint64> pending = 0;

    // The worker's alone.
    std::unique_ptr<QIODevice> file;
    bool opened = false;
    bool broken = false;
    bool full = false;
    qint64 size = 0;
    QCryptographicHash hash{QCryptographicHash::Sha256};

    // The lock is held while posting, so the destructor can't clear the owner between the test and
    // the call. Qt drops a posted call whose receiver is destroyed first.
    template <typename Call>
    void tell(Call call)
    {
        QMutexLocker lock(&mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, [owner = owner, call] { call(*owner); }, Qt::QueuedConnection);
    }

    // A file that failed for want of space says so (Qt keeps ENOSPC apart as a resource error).
    void breakOn(bool failed)
    {
        if (!failed || broken)
            return;
        broken = true;
        auto *onDisk = qobject_cast<QFileDevice *>(file.get());
        full = onDisk && onDisk->error() == QFileDevice::ResourceError;
    }

    void write(const QByteArray &chunk)
    {
        if (broken)
            return;
        // Opening is tried once, even if it fails. The empty chunk from finish() also gets here,
        // so an archive without data still makes its file.
        if (!opened) {
            opened = true;
            file = open(path);
            broken = !file;
        }
        if (!broken && !chunk.isEmpty()) {
            breakOn(file->write(chunk) != chunk.size());
            if (!broken) {
                hash.addData(chunk);
                size += chunk.size();
            }
        }
        // Reached only by the chunk that failed, since later ones return at the top; this is what
        // makes the failure told once.
        if (broken)
            tell([full = full](UpdateArchiveWriter &writer) { Q_EMIT writer.failed(full); });
    }

    // Answers after a failure as well, with written left false. Size and hash then cover just the
    // chunks that were written in full.
    void close()
    {
        Outcome outcome;
        if (file) {
            // What a file still buffers must reach the disk before it counts as written.
            auto *onDisk = qobject_cast<QFileDevice *>(file.get());
            breakOn(onDisk && !onDisk->flush());
            file->close();
            outcome.written = !broken;
            outcome.diskFull = full;
        }
        outcome.size = size;
        outcome.sha256 = hash.result().toHex();
        file.reset();
        tell([outcome](UpdateArchiveWriter &writer) { Q_EMIT writer.finished(outcome); });
    }

    // Runs on a worker until the queue is empty; only one runs at a time.
    static void drain(const std::shared_ptr<State> &state)
    {
        for (;;) {
            std::pair<QByteArray, bool> next;
            {
                QMutexLocker lock(&state->mutex);
                // Finding the queue empty and clearing the flag happen under one lock: a chunk
                // added at that moment is either seen here or starts a new worker.
                if (state->queue.empty() || state->stopped) {
                    state->queue.clear();
                    state->draining = false;
                    if (state->stopped)
                        state->file.reset();
                    else if (state->owner)
                        QMetaObject::invokeMethod(state->owner, [owner = state->owner] { Q_EMIT owner->drained(); },
                                                  Qt::QueuedConnection);
                    return;
                }
                next = std::move(state->queue.front());
                state->queue.pop_front();
            }
            // Done outside the lock, so append() never waits for the disk.
            state->write(next.first);
            // Lowered for discarded chunks too, so the count returns to zero after a failure.
            state->pending -= next.first.size();
            if (next.second)
                state->close();
        }
    }
};

UpdateArchiveWriter::UpdateArchiveWriter(const QString &path, Open open, QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    m_state->path = path;
    m_state->open = std::move(open);
    m_state->owner = this;
}

// Doesn't wait: a running worker finishes its current chunk, then sees the stop and drops the
// rest.
UpdateArchiveWriter::~UpdateArchiveWriter()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->owner = nullptr;
    m_state->stopped = true;
    // With no worker running, one closes the file where it was opened.
    if (!m_state->draining && m_state->file) {
        m_state->draining = true;
        QThreadPool::globalInstance()->start([state = m_state] { State::drain(state); });
    }
}

std::unique_ptr<QIODevice> UpdateArchiveWriter::openNewFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return nullptr;
    return file;
}

void UpdateArchiveWriter::append(const QByteArray &chunk)
{
    enqueue(chunk, false);
}

void UpdateArchiveWriter::finish()
{
    enqueue({}, true);
}

qint64 UpdateArchiveWriter::pending() const
{
    return m_state->pending;
}

void UpdateArchiveWriter::enqueue(QByteArray chunk, bool last)
{
    QMutexLocker lock(&m_state->mutex);
    // Raised before the lock lets a worker see the chunk, so the count can't fall below zero.
    m_state->pending += chunk.size();
    m_state->queue.emplace_back(std::move(chunk), last);
    if (m_state->draining)
        return;
    m_state->draining = true;
    QThreadPool::globalInstance()->start([state = m_state] { State::drain(state); });
}

#include "moc_UpdateArchiveWriter.cpp"
