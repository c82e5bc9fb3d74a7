/*
 * Keeps the queue and a separate list of indices into it, so shuffling reorders the indices and
 * leaves the songs where they are. Navigation moves the position or takes a song from Up Next, and
 * returns a Step that the caller must carry out, since nothing here plays audio. Changes to the
 * queue's length go through buildOrder() or empty the order, which keeps its indices valid.
 */
#include "Model/Music/Player/PlayQueue.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace {
// previous() restarts a song that has played longer than this, in seconds.
constexpr double kRestartAfter = 3.0;
}

PlayQueue::PlayQueue(Shuffler shuffler)
    : m_shuffler(std::move(shuffler))
{
}

int PlayQueue::indexOf(const QList<Track> &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return int(i);
    }
    return -1;
}

void PlayQueue::shuffled(QList<int> &indices) const
{
    if (m_shuffler) {
        m_shuffler(indices);
        return;
    }
    std::shuffle(indices.begin(), indices.end(), *QRandomGenerator::global());
}

std::optional<Track> PlayQueue::atPosition() const
{
    if (m_order.isEmpty())
        return std::nullopt;
    // Both lookups are unchecked: they rely on a filled order holding only valid queue indices and
    // a position inside it.
    return m_queue[m_order[m_position]];
}

void PlayQueue::buildOrder(int start)
{
    m_order.clear();
    m_position = 0;
    if (m_queue.isEmpty())
        return;
    // Queue indices outside the range move to the nearest end: 9 in a queue of 3 becomes 2. The
    // return above for an empty queue keeps the upper bound from falling below 0.
    start = std::clamp(start, 0, int(m_queue.size()) - 1);
    // With 4 songs and start 2, shuffling gives 2 followed by 0, 1 and 3 in random order, at
    // position 0. Without it the order is 0, 1, 2, 3 at position 2, so previous() can reach the
    // songs before the start.
    if (m_shuffle) {
        QList<int> rest;
        rest.reserve(m_queue.size() - 1);
        for (int i = 0; i < int(m_queue.size()); ++i) {
            if (i != start)
                rest.append(i);
        }
        shuffled(rest);
        m_order.append(start);
        m_order.append(rest);
        return;
    }
    m_order.resize(m_queue.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_position = start;
}

void PlayQueue::playFrom(const Track &track, const std::optional<QList<Track>> &list, const QList<Track> &library)
{
    QList<Track> chosen = list ? *list : (indexOf(m_queue, track.id) >= 0 ? m_queue : library);
    if (indexOf(chosen, track.id) < 0)
        chosen = {track};
    setQueue(chosen, std::max(0, indexOf(chosen, track.id)));
}

void PlayQueue::setQueue(const QList<Track> &queue, int start)
{
    m_queue = queue;
    buildOrder(start);
}

void PlayQueue::setShuffle(bool shuffle, const std::optional<Track> &loaded)
{
    if (m_shuffle == shuffle)
        return;
    m_shuffle = shuffle;
    // With no loaded song, or one that is not in the queue, only the setting changes and the
    // present order stays.
    if (!loaded)
        return;
    const int index = indexOf(m_queue, loaded->id);
    if (index >= 0)
        buildOrder(index);
}

PlayQueue::Step PlayQueue::startAtPosition()
{
    return {Step::start, m_queue[m_order[m_position]]};
}

PlayQueue::Step PlayQueue::next()
{
    // Taking from Up Next leaves m_position alone, so the order later goes on after the song where
    // it was left.
    if (!m_upNext.isEmpty())
        return {Step::start, m_upNext.takeFirst()};
    if (m_order.isEmpty())
        return {Step::rewind, {}};
    if (m_position + 1 < m_order.size()) {
        ++m_position;
        return startAtPosition();
    }
    // Past the last song, whatever the repeat mode: the user asked for another song.
    if (m_shuffle)
        shuffled(m_order);
    m_position = 0;
    return startAtPosition();
}

PlayQueue::Step PlayQueue::previous(bool hasPlayer, double time)
{
    if (!hasPlayer)
        return {Step::togglePlay, {}};
    // The position does not matter here: at 3.5 s the song restarts, at exactly 3 s the step back
    // is still taken.
    if (time > kRestartAfter || m_order.size() <= 1)
        return {Step::rewind, {}};
    if (m_position == 0) {
        if (m_repeatMode != RepeatMode::all)
            return {Step::rewind, {}};
        m_position = int(m_order.size()) - 1;
    } else {
        --m_position;
    }
    return startAtPosition();
}

PlayQueue::Step PlayQueue::songEnded()
{
    // Checked before Up Next, so a repeated song keeps waiting songs waiting until the user moves
    // on.
    if (m_repeatMode == RepeatMode::one)
        return {Step::replay, {}};
    // next() wraps at the end of the order whatever the repeat mode, so it is called only when a
    // song follows or all are repeated.
    if (!m_upNext.isEmpty() || m_position + 1 < m_order.size()
        || (m_repeatMode == RepeatMode::all && !m_order.isEmpty()))
        return next();
    return {Step::stopAtEnd, {}};
}

UpcomingTracks PlayQueue::upcoming() const
{
    return {m_upNext, m_queue, m_order, m_position, m_repeatMode == RepeatMode::all};
}

PlayQueue::Step PlayQueue::skipTo(int k)
{
    if (k < 0)
        return {};
    if (k < m_upNext.size()) {
        // The entries skipped over are dropped as well: k = 2 removes the first two and plays the
        // third.
        m_upNext.remove(0, k);
        return {Step::start, m_upNext.takeFirst()};
    }
    const UpcomingTracks upcoming = this->upcoming();
    if (k >= upcoming.size())
        return {};
    // Worked out before Up Next is cleared, because its size is the offset: with 2 songs waiting,
    // k = 3 means entry 1 of what follows them.
    const int position = upcoming.orderPosition(k - m_upNext.size());
    m_upNext.clear();
    m_position = position;
    return startAtPosition();
}

void PlayQueue::forget(const QSet<QString> &ids, const std::optional<Track> &loaded)
{
    m_upNext.removeIf([&ids](const Track &t) { return ids.contains(t.id); });
    QList<Track> kept = m_queue;
    kept.removeIf([&ids](const Track &t) { return ids.contains(t.id); });
    // Equal sizes mean no queued song was dropped, so the order and a shuffle under way survive.
    // Up Next has already been filtered.
    if (kept.size() == m_queue.size())
        return;
    m_queue = kept;
    const int index = loaded ? indexOf(m_queue, loaded->id) : -1;
    if (index >= 0) {
        buildOrder(index);
    } else {
        // The remaining songs stay in the queue, but the old indices may no longer match them, so
        // the order is emptied.
        m_order.clear();
        m_position = 0;
    }
}

#include "moc_PlayQueue.cpp"

bool PlayQueue::replaceTracks(const QHash<QString, Track> &tracks)
{
    bool replaced = false;
    // Entries are overwritten in place, duplicates included, so the indices in m_order still point
    // at the same songs.
    for (QList<Track> *list : {&m_queue, &m_upNext}) {
        for (Track &entry : *list) {
            if (const auto found = tracks.constFind(entry.id); found != tracks.constEnd()) {
                entry = *found;
                replaced = true;
            }
        }
    }
    return replaced;
}
