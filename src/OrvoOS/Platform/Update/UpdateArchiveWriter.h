#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// Puts a downloaded archive on the disk off the main thread: the file is opened and every chunk
// written on a worker, one at a time and in the order they were handed over, and the SHA-256 is
// taken as they go, so a slow disk holds up neither the transfer's bookkeeping nor the screen.
// The first failure stops every later write and is told once; finish() answers once everything
// before it is written and the file closed. Dropping the writer stops what is still queued
// without waiting for it.
class UpdateArchiveWriter : public QObject
{
    Q_OBJECT

public:
    // Opens the file for writing; null when it can't be made. Runs on the worker.
    using Open = std::function<std::unique_ptr<QIODevice>(const QString &path)>;

    struct Outcome
    {
        bool written = false;
        qint64 size = 0;
        // 64 lower-case hexadecimal digits of what was written.
        QByteArray sha256;
        // Not written for want of space on the disk.
        bool diskFull = false;
    };

    UpdateArchiveWriter(const QString &path, Open open, QObject *parent = nullptr);
    ~UpdateArchiveWriter() override;

    // A new file there, private to the user, never over an existing one.
    static std::unique_ptr<QIODevice> openNewFile(const QString &path);

    void append(const QByteArray &chunk);
    void finish();
    // Bytes handed over and not yet written.
    qint64 pending() const;

    struct State;

Q_SIGNALS:
    // The queue fell to nothing: a caller holding data back may hand more.
    void drained();
    void failed(bool diskFull);
    void finished(const UpdateArchiveWriter::Outcome &outcome);

private:
    void enqueue(QByteArray chunk, bool last);

    std::shared_ptr<State> m_state;
};
