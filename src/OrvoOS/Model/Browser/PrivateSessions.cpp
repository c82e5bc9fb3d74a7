/*
 * Keeps a count per session whose drop to zero fires the end callback.
 */
#include "Model/Browser/PrivateSessions.h"

PrivateSessions::PrivateSessions(std::function<void(const QUuid &)> end) : m_end(std::move(end)) {}

void PrivateSessions::retain(const QUuid &session)
{
    ++m_counts[session];
}

void PrivateSessions::release(const QUuid &session)
{
    const auto found = m_counts.find(session);
    if (found == m_counts.end())
        return;
    if (--found.value() > 0)
        return;
    // Erased first, so liveCount() already gives 0 inside the callback.
    m_counts.erase(found);
    if (m_end)
        m_end(session);
}
