#pragma once

#include <QFuture>
#include <QList>

// The workers an owner started that read what its caller lends it (a disk, a store): the owner
// waits for them as it goes, so none reads on after what it was lent. Only for owners that live
// until the program ends, where the teardown's limit bounds the wait: one that goes sooner would
// freeze the main thread for as long as a disk hangs, so its work shares what it reads instead.
class RunningWork
{
public:
    RunningWork() = default;
    RunningWork(const RunningWork &) = delete;
    RunningWork &operator=(const RunningWork &) = delete;
    ~RunningWork() { waitForAll(); }

    template <typename T>
    QFuture<T> track(QFuture<T> future)
    {
        m_running.removeIf([](const QFuture<void> &work) { return work.isFinished(); });
        m_running.append(QFuture<void>(future));
        return future;
    }

    void waitForAll()
    {
        for (QFuture<void> &work : m_running)
            work.waitForFinished();
        m_running.clear();
    }

private:
    QList<QFuture<void>> m_running;
};
