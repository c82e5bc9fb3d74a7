#pragma once

#include <QHash>
#include <QUuid>

#include <functional>

// Counts the live pages of each private session and ends a session in the engine only when its
// last page has gone, so a private tab moved or torn off into another window keeps its session
// however its first window closes.
class PrivateSessions
{
public:
    // end is called with a session once none of its pages is left.
    explicit PrivateSessions(std::function<void(const QUuid &)> end);

    void retain(const QUuid &session);
    void release(const QUuid &session);
    int liveCount(const QUuid &session) const { return m_counts.value(session); }

private:
    std::function<void(const QUuid &)> m_end;
    QHash<QUuid, int> m_counts;
};
