#include "Platform/Update/UpdateTransfer.h"

#include "Core/Localization/Localization.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

// One transfer, living on the transfer's thread from start to end.
class UpdateTransferJob : public QObject
{
public:
    UpdateTransferJob(UpdateTransfer &owner, quint64 generation, const UpdateTransfer::Job &job)
        : m_owner(owner)
        , m_generation(generation)
        , m_job(job)
    {
    }

    ~UpdateTransferJob() override
    {
        // A dropped transfer tells nothing more.
        if (m_reply)
            m_reply->disconnect(this);
    }

    void begin()
    {
        if (m_job.allowed && !m_job.allowed()) {
            m_outcome.refused = true;
            report();
            return;
        }
        m_network = new QNetworkAccessManager(this);
        m_writer = new UpdateArchiveWriter(m_job.path, m_job.open, this);
        QNetworkRequest request{m_job.url};
        // A redirect may only stay on the same scheme, host and port; the owner checks the final
        // address again.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(m_job.timeoutMs);
        m_reply = m_network->get(request);
        // While the disk lags, what arrives waits in the reply, which then stops reading the socket.
        m_reply->setReadBufferSize(UpdateTransfer::kReadBytes);
        QNetworkReply *reply = m_reply;
        const qint64 size = m_job.size;
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply, size] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > size)
                reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, this, &UpdateTransferJob::take);
        connect(m_writer, &UpdateArchiveWriter::drained, this, &UpdateTransferJob::take);
        connect(m_writer, &UpdateArchiveWriter::failed, reply, [this, reply](bool diskFull) {
            m_outcome.diskFull = diskFull;
            reply->abort();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
            m_owner.tellProgress(m_generation, received, total);
        });
        connect(reply, &QNetworkReply::finished, this, &UpdateTransferJob::end);
    }

    void cancel()
    {
        m_cancelled = true;
        if (m_reply)
            m_reply->abort();
    }

private:
    void take()
    {
        if (!m_reply || !m_reply->isOpen() || m_writer->pending() > UpdateTransfer::kBufferBytes)
            return;
        const QByteArray chunk = m_reply->read(UpdateTransfer::kSliceBytes);
        // More than the record's size can only be another archive: stop taking it.
        if (m_written + chunk.size() > m_job.size) {
            m_reply->abort();
            return;
        }
        m_written += chunk.size();
        if (!chunk.isEmpty())
            m_writer->append(chunk);
        // The rest waits for the next turn, as the reply tells of new data only when more arrives.
        if (m_reply->bytesAvailable() > 0 && !m_takeQueued) {
            m_takeQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_takeQueued = false;
                    take();
                },
                Qt::QueuedConnection);
        }
    }

    void end()
    {
        QNetworkReply *reply = m_reply;
        m_outcome.url = reply->url();
        bool whole = !m_cancelled && reply->error() == QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        // What the reply still holds, no more than its read buffer, goes to the writer in slices too.
        while (whole && reply->bytesAvailable() > 0) {
            const QByteArray rest = reply->read(UpdateTransfer::kSliceBytes);
            whole = m_written + rest.size() <= m_job.size;
            m_written += rest.size();
            if (whole)
                m_writer->append(rest);
        }
        m_reply = nullptr;
        reply->deleteLater();
        if (!whole) {
            report();
            return;
        }
        // Everything is handed over; the transfer ends once the last of it is on the disk.
        disconnect(m_writer, &UpdateArchiveWriter::drained, this, nullptr);
        connect(m_writer, &UpdateArchiveWriter::finished, this, [this](const UpdateArchiveWriter::Outcome &written) {
            m_outcome.complete = written.written;
            m_outcome.sha256 = written.sha256;
            m_outcome.diskFull = written.diskFull;
            report();
        });
        m_writer->finish();
    }

    void report()
    {
        m_outcome.cancelled = m_cancelled;
        if (m_cancelled)
            m_outcome.complete = false;
        m_owner.tellFinished(m_generation, m_outcome);
    }

    UpdateTransfer &m_owner;
    const quint64 m_generation;
    const UpdateTransfer::Job m_job;
    QNetworkAccessManager *m_network = nullptr;
    UpdateArchiveWriter *m_writer = nullptr;
    QPointer<QNetworkReply> m_reply;
    qint64 m_written = 0;
    bool m_takeQueued = false;
    bool m_cancelled = false;
    UpdateTransfer::Outcome m_outcome;
};

UpdateTransfer::UpdateTransfer(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("UpdateTransfer"));
}

UpdateTransfer::~UpdateTransfer()
{
    dropJob();
    m_thread.quit();
    m_thread.wait();
}

QString UpdateTransfer::diskFullKey()
{
    return textKey(QStringLiteral("The update can’t be downloaded because the disk is full."));
}

void UpdateTransfer::start(const Job &job)
{
    dropJob();
    if (!m_thread.isRunning())
        m_thread.start();
    const quint64 generation = ++m_generation;
    m_cancelled = false;
    m_progressPosted = false;
    m_job = new UpdateTransferJob(*this, generation, job);
    m_job->moveToThread(&m_thread);
    QMetaObject::invokeMethod(m_job, &UpdateTransferJob::begin, Qt::QueuedConnection);
}

void UpdateTransfer::cancel()
{
    if (!m_job)
        return;
    m_cancelled = true;
    QMetaObject::invokeMethod(m_job, &UpdateTransferJob::cancel, Qt::QueuedConnection);
}

void UpdateTransfer::dropJob()
{
    ++m_generation;
    if (!m_job)
        return;
    // Deleted on its own thread, after whatever it was handed; the thread's end deletes it too.
    m_job->deleteLater();
    m_job = nullptr;
}

void UpdateTransfer::tellProgress(quint64 generation, qint64 received, qint64 total)
{
    if (generation != m_generation)
        return;
    m_received = received;
    m_total = total;
    // Progress is a state, not a stream: one notice waits at a time and tells the latest.
    if (m_progressPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            m_progressPosted = false;
            if (generation == m_generation)
                Q_EMIT progress(m_received, m_total);
        },
        Qt::QueuedConnection);
}

void UpdateTransfer::tellFinished(quint64 generation, const Outcome &outcome)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, outcome] {
            if (generation != m_generation)
                return;
            m_job->deleteLater();
            m_job = nullptr;
            Outcome told = outcome;
            told.cancelled = told.cancelled || m_cancelled;
            told.complete = told.complete && !told.cancelled;
            Q_EMIT finished(told);
        },
        Qt::QueuedConnection);
}

#include "moc_UpdateTransfer.cpp"
