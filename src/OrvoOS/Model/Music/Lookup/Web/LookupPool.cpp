#include "Model/Music/Lookup/Web/LookupPool.h"

namespace {

// The pool whose task runs on this thread, if any.
thread_local LookupPool *tCurrentLookupPool = nullptr;
// The priority of the pool task running on this thread.
thread_local LookupPool::Priority tCurrentLookupPriority = LookupPool::Priority::standard;

} // namespace

LookupPool::LookupPool(int threads)
{
    m_pool.setMaxThreadCount(threads);
    m_pool.setObjectName(QStringLiteral("MusicLookup"));
}

LookupPool::~LookupPool()
{
    m_pool.waitForDone();
}

void LookupPool::start(std::function<void()> task)
{
    start(std::move(task), tCurrentLookupPool ? tCurrentLookupPriority : Priority::standard);
}

void LookupPool::start(std::function<void()> task, Priority priority)
{
    // Counted from now: a task waiting for a thread is not asleep.
    ++m_running;
    m_pool.start(
        [this, priority, task = std::move(task)] {
            LookupPool *outer = tCurrentLookupPool;
            const Priority outerPriority = tCurrentLookupPriority;
            tCurrentLookupPool = this;
            tCurrentLookupPriority = priority;
            task();
            tCurrentLookupPool = outer;
            tCurrentLookupPriority = outerPriority;
            --m_running;
        },
        int(priority));
}

void LookupPool::waitForDone()
{
    m_pool.waitForDone();
}

LookupPool::BlockingScope::BlockingScope()
    : m_lent(tCurrentLookupPool)
{
    // Releasing a thread never reserved lets the pool run one more task while this one sleeps.
    if (m_lent)
        m_lent->m_pool.releaseThread();
}

LookupPool::BlockingScope::~BlockingScope()
{
    if (m_lent)
        m_lent->m_pool.reserveThread();
}

LookupPool::TaskWaitScope::TaskWaitScope()
{
    if (m_lent)
        ++m_lent->m_waitingOnTasks;
}

LookupPool::TaskWaitScope::~TaskWaitScope()
{
    if (m_lent)
        --m_lent->m_waitingOnTasks;
}
