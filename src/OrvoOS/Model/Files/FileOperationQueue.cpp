/*
 * Sets up, drains and counts down the single-threaded pool that run() feeds.
 */
#include "Model/Files/FileOperationQueue.h"

FileOperationQueue::FileOperationQueue(QObject *parent)
    : QObject(parent)
{
    // One thread keeps the changes in order.
    m_pool.setMaxThreadCount(1);
}

FileOperationQueue::~FileOperationQueue()
{
    // Without the clear, waitForDone would also run every change still queued.
    m_pool.clear();
    m_pool.waitForDone();
}

void FileOperationQueue::finishOne()
{
    if (--m_pending == 0)
        Q_EMIT finished();
}

#include "moc_FileOperationQueue.cpp"
