/*
 * Passes write outcomes from workers to the notice's thread through a Link that both sides share,
 * and which outlives the notice while a reporter holds it.
 */
#include "Core/WorkScheduler/FailureNotice.h"

#include <QMutex>

struct FailureNotice::Link
{
    QMutex lock;
    // Cleared as the notice goes; a reporter posts to it only under the lock.
    FailureNotice *notice = nullptr;
    bool failing = false;
};

FailureNotice::FailureNotice(QObject *parent)
    : QObject(parent), m_link(std::make_shared<Link>())
{
    m_link->notice = this;
}

FailureNotice::~FailureNotice()
{
    // Waits for a reporter that is just posting, so none uses the pointer after this.
    QMutexLocker locker(&m_link->lock);
    m_link->notice = nullptr;
}

void FailureNotice::Reporter::operator()(const std::optional<QString> &error) const
{
    if (!m_link)
        return;
    QMutexLocker locker(&m_link->lock);
    // Failure, failure, success, failure tells the first and the last.
    const bool tell = error && !m_link->failing;
    m_link->failing = error.has_value();
    if (tell && m_link->notice) {
        FailureNotice *notice = m_link->notice;
        QMetaObject::invokeMethod(notice, [notice, reason = *error] { Q_EMIT notice->told(reason); }, Qt::QueuedConnection);
    }
}

#include "moc_FailureNotice.cpp"
