/*
 * Keeps pending calls unsorted and has advance() pick the earliest each time, so calls scheduled
 * by a running call still take their turn.
 */
#include "ManualClock.h"

#include <algorithm>

ManualClock::ManualClock(const QDateTime &start)
    : m_start(start)
{
}

void ManualClock::setNow(const QDateTime &now)
{
    // Moves the start so that start plus elapsed gives the new time; uptime and due times stay
    // put.
    m_start = now.addMSecs(-m_elapsed);
}

void ManualClock::schedule(qint64 delayMs, const QObject *context, std::function<void()> fn)
{
    m_entries.push_back({m_elapsed + delayMs, m_order++, context, context != nullptr, std::move(fn)});
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + ms;
    while (true) {
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        // Taken out before it runs, because the call may schedule others and so reallocate the
        // vector.
        Entry entry = std::move(*next);
        m_entries.erase(next);
        m_elapsed = std::max(m_elapsed.load(), entry.due);
        // A call whose context object has died is dropped.
        if (!entry.hasContext || entry.context)
            entry.fn();
    }
    m_elapsed = target;
    for (const auto &fn : m_advanced)
        fn();
}

int ManualClock::pendingCount() const
{
    return int(m_entries.size());
}

int ManualClock::pendingCount(const QObject *context) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [context](const Entry &entry) { return entry.context == context; }));
}
