#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>

#include <algorithm>

// The songs that play after the current one: Up Next, then the play order after the position,
// then, repeating all, the order before it. It shares the queue's lists as they were when it was
// made instead of copying them, so looking at what comes next costs nothing at a song's end.
class UpcomingTracks
{
public:
    UpcomingTracks(QList<Track> upNext, QList<Track> queue, QList<int> order, int position, bool wraps)
        : m_upNext(std::move(upNext))
        , m_queue(std::move(queue))
        , m_order(std::move(order))
        , m_position(position)
        , m_after(std::max<qsizetype>(0, m_order.size() - position - 1))
        , m_before(wraps ? std::clamp<qsizetype>(position, 0, m_order.size()) : 0)
    {
    }

    qsizetype size() const { return m_upNext.size() + m_after + m_before; }
    bool isEmpty() const { return size() == 0; }
    const Track &at(qsizetype k) const
    {
        return k < m_upNext.size() ? m_upNext.at(k) : m_queue.at(m_order.at(orderPosition(k - m_upNext.size())));
    }
    // The order position of the entry k places past Up Next.
    int orderPosition(qsizetype k) const { return int(k < m_after ? m_position + 1 + k : k - m_after); }

    // The same songs in the same order.
    bool operator==(const UpcomingTracks &other) const
    {
        if (size() != other.size())
            return false;
        for (qsizetype k = 0; k < size(); ++k) {
            if (!(at(k) == other.at(k)))
                return false;
        }
        return true;
    }

    QList<Track> toList() const
    {
        QList<Track> tracks;
        tracks.reserve(size());
        for (qsizetype k = 0; k < size(); ++k)
            tracks.append(at(k));
        return tracks;
    }

private:
    QList<Track> m_upNext;
    QList<Track> m_queue;
    QList<int> m_order;
    int m_position;
    qsizetype m_after;
    qsizetype m_before;
};
