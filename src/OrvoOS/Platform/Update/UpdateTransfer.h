#pragma once

#include "Platform/Update/UpdateArchiveWriter.h"

#include <QObject>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>

class UpdateTransferJob;

// Fetches an update's archive into a new file on a thread of its own, written and hashed as it
// arrives: the reply, the copying of what it holds and the disk all stay off the main thread,
// which hears only of progress (one notice waiting at a time, however fast the data comes) and of
// the end. Notices of a transfer replaced or cancelled by a later start() are dropped.
class UpdateTransfer : public QObject
{
    Q_OBJECT

public:
    // What the reply holds before it stops reading the socket, and the most of it one turn of the
    // transfer's thread hands to the writer.
    static constexpr qint64 kReadBytes = 1024 * 1024;
    static constexpr qint64 kSliceBytes = 256 * 1024;
    // How far the disk may lag behind the network before the transfer waits for it.
    static constexpr qint64 kBufferBytes = 8 * 1024 * 1024;

    struct Job
    {
        QUrl url;
        // The most the archive may hold: a longer answer, or a longer Content-Length, ends it.
        qint64 size = 0;
        QString path;
        UpdateArchiveWriter::Open open = UpdateArchiveWriter::openNewFile;
        int timeoutMs = 0;
        // Asked on the transfer's thread before anything is fetched; false refuses the transfer.
        std::function<bool()> allowed = {};
    };

    struct Outcome
    {
        // Answered 200, no more than the size, and all of it on the disk.
        bool complete = false;
        bool cancelled = false;
        // Not started: the job's condition did not hold.
        bool refused = false;
        // Where the answer came from, after redirects.
        QUrl url;
        // 64 lower-case hexadecimal digits of what was written.
        QByteArray sha256;
        // The disk had no room for it.
        bool diskFull = false;
    };

    explicit UpdateTransfer(QObject *parent = nullptr);
    // Drops a running transfer and ends the thread.
    ~UpdateTransfer() override;

    // What a transfer the disk had no room for tells the user, as a look-up key: the program's
    // update and the web engine's both say it.
    static QString diskFullKey();

    // Starts a transfer; one still running is dropped without a notice.
    void start(const Job &job);
    // The running transfer ends and finishes as cancelled, even when its end was already on the way.
    void cancel();

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished(const UpdateTransfer::Outcome &outcome);

private:
    friend class UpdateTransferJob;
    void tellProgress(quint64 generation, qint64 received, qint64 total);
    void tellFinished(quint64 generation, const Outcome &outcome);
    void dropJob();

    QThread m_thread;
    UpdateTransferJob *m_job = nullptr;
    bool m_cancelled = false;
    // Counted on the main thread; the thread reads it to drop a replaced job's progress.
    std::atomic<quint64> m_generation = 0;
    std::atomic<qint64> m_received = 0;
    std::atomic<qint64> m_total = 0;
    std::atomic<bool> m_progressPosted = false;
};
