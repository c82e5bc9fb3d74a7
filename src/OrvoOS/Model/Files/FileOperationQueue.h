#pragma once

#include <QObject>
#include <QThreadPool>

// The one worker that changes the disk for a files model, one change at a time in the order they
// were asked for. Each change's follow-up runs on the queue's thread through the event loop, in
// the same order, so the model moves as if every change had run there one after another.
class FileOperationQueue : public QObject
{
    Q_OBJECT

public:
    explicit FileOperationQueue(QObject *parent = nullptr);
    // Waits for the change that is running; queued ones that have not started are dropped.
    ~FileOperationQueue() override;

    // work() runs on the worker; done(its result) runs here afterwards. Both must be copyable.
    template <typename Work, typename Done>
    void run(Work work, Done done)
    {
        ++m_pending;
        m_pool.start([this, work, done]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(this, [this, result, done]() mutable {
                done(result);
                finishOne();
            }, Qt::QueuedConnection);
        });
    }

    // True when every change asked for has run and been followed up.
    bool isIdle() const { return m_pending == 0; }
    // The changes asked for that have not yet run and been followed up.
    int pendingCount() const { return m_pending; }

Q_SIGNALS:
    void finished();

private:
    void finishOne();

    QThreadPool m_pool;
    int m_pending = 0;
};
