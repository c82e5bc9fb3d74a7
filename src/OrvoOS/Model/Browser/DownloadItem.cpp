/*
 * Holds the setters of one download's state, each of which stores its value and signals only a
 * real change.
 */
#include "Model/Browser/DownloadItem.h"

#include "Core/Properties/AssignChanged.h"

#include <cmath>

DownloadItem::DownloadItem(const QString &filename, QObject *parent) : QObject(parent), m_filename(filename) {}

void DownloadItem::setFilename(const QString &value)
{
    if (assignChanged(m_filename, value))
        Q_EMIT filenameChanged();
}

void DownloadItem::setDestination(const QUrl &value)
{
    if (assignChanged(m_destination, value))
        Q_EMIT destinationChanged();
}

void DownloadItem::setProgress(double value)
{
    // Tested before the clamp, which would let a NaN through; a NaN would also differ from itself
    // and signal every time.
    const double progress = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (assignChanged(m_progress, progress))
        Q_EMIT progressChanged();
}

void DownloadItem::setReceivedBytes(qint64 value)
{
    if (assignChanged(m_receivedBytes, value))
        Q_EMIT receivedBytesChanged();
}

void DownloadItem::setTotalBytes(qint64 value)
{
    if (assignChanged(m_totalBytes, value))
        Q_EMIT totalBytesChanged();
}

void DownloadItem::setState(State state, const QString &failureMessage)
{
    // A message given with any state but failed is dropped. State and message share one signal, so
    // both are stored before it is emitted.
    const QString message = state == State::failed ? failureMessage : QString();
    if (state == m_state && message == m_failureMessage)
        return;
    m_state = state;
    m_failureMessage = message;
    Q_EMIT stateChanged();
}

#include "moc_DownloadItem.cpp"
