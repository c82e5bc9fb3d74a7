#pragma once

#include <QThreadPool>

#include <atomic>
#include <functional>

// The threads on which lookups block on the network and on rate gates, apart from the global pool
// so that a long run never starves scans and analysis. A task that waits for work it started on
// this pool lends its thread back while it waits (BlockingScope), so a small pool cannot deadlock
// on nested waits. Queued tasks start by priority, then in order: the song the user is starting
// goes ahead of a batch run's queued songs.
class LookupPool
{
public:
    enum class Priority { utility, standard, userInitiated };

    explicit LookupPool(int threads = 4);
    ~LookupPool();

    // At the priority of the task it is started from (a search a lookup starts beside itself is
    // as urgent as the lookup), else standard.
    void start(std::function<void()> task);
    void start(std::function<void()> task, Priority priority);
    // Waits for every task started so far.
    void waitForDone();
    int maxThreads() const { return m_pool.maxThreadCount(); }
    // Tasks started and not yet ended, and how many of them wait for tasks they started: a test
    // clock may move when every other one sleeps on it.
    int runningTasks() const { return m_running; }
    int tasksWaitingOnTasks() const { return m_waitingOnTasks; }

    // While alive on a thread of a LookupPool, that pool may start one more thread in its place.
    class BlockingScope
    {
    public:
        BlockingScope();
        ~BlockingScope();
        BlockingScope(const BlockingScope &) = delete;
        BlockingScope &operator=(const BlockingScope &) = delete;

    protected:
        LookupPool *m_lent = nullptr;
    };

    // A BlockingScope around a wait for tasks started on the same pool.
    class TaskWaitScope : public BlockingScope
    {
    public:
        TaskWaitScope();
        ~TaskWaitScope();
    };

private:
    QThreadPool m_pool;
    std::atomic<int> m_running = 0;
    std::atomic<int> m_waitingOnTasks = 0;
};
