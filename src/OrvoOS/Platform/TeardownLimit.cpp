#include "Platform/TeardownLimit.h"

#include <cstdlib>

TeardownLimit::TeardownLimit(std::chrono::milliseconds limit) : m_limit(limit) {}

TeardownLimit::~TeardownLimit()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_finished.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

void TeardownLimit::arm(int exitCode)
{
    if (m_watch.joinable())
        return;
    m_watch = std::thread([this, exitCode] {
        std::unique_lock lock(m_mutex);
        if (m_finished.wait_for(lock, m_limit, [this] { return m_done; }))
            return;
        // No destructor, exit handler or stream flush runs: any of them may be what is stuck.
        std::_Exit(exitCode);
    });
}
