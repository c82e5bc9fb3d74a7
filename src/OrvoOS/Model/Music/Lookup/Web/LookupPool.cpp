#include "Model/Music/Lookup/Web/LookupPool.h"

namespace {

// The pool whose task runs on this thread, if any.
thread_local QThreadPool *tCurrentLookupPool = nullptr;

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
    m_pool.start([pool = &m_pool, task = std::move(task)] {
        QThreadPool *outer = tCurrentLookupPool;
        tCurrentLookupPool = pool;
        task();
        tCurrentLookupPool = outer;
    });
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
        m_lent->releaseThread();
}

LookupPool::BlockingScope::~BlockingScope()
{
    if (m_lent)
        m_lent->reserveThread();
}
