/*
 * Moves samples through a fixed circular buffer by two running counts: offer advances the written
 * one and pop the read one, and a count modulo the buffer size gives the position. Each side
 * copies first and then publishes its count with a release store, which the other side acquires
 * before touching those slots. push is offer in a loop, so it notices a cancel after a pause at
 * the latest.
 */
#include "Platform/Audio/SampleRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
// A full ring holds seconds of sound, so a producer looking again this often never falls behind.
constexpr auto kFullPause = std::chrono::milliseconds(5);
}

// At least one slot, since positions are taken modulo the size.
SampleRing::SampleRing(qsizetype capacity)
    : m_buffer(size_t(std::max<qsizetype>(1, capacity)))
{
}

bool SampleRing::push(const float *samples, qsizetype count)
{
    while (count > 0) {
        if (m_cancelled.load(std::memory_order_acquire))
            return false;
        const qsizetype taken = offer(samples, count);
        if (taken == 0) {
            std::this_thread::sleep_for(kFullPause);
            continue;
        }
        samples += taken;
        count -= taken;
    }
    // A cancel that comes during the last copy still answers false, although every sample went in.
    return !m_cancelled.load(std::memory_order_acquire);
}

qsizetype SampleRing::offer(const float *samples, qsizetype count)
{
    if (count <= 0 || m_cancelled.load(std::memory_order_acquire))
        return 0;
    const quint64 size = m_buffer.size();
    const quint64 written = m_written.load(std::memory_order_relaxed);
    // The acquire pairs with the store in pop: slots counted as room have already been copied out.
    const quint64 room = size - (written - m_read.load(std::memory_order_acquire));
    const quint64 take = std::min<quint64>(room, quint64(count));
    const quint64 at = written % size;
    // The part up to the buffer's end, the rest going to its start. With size 8, written 14 and
    // read 10 there is room for 4 at position 6: two samples go to 6 and 7, two to 0 and 1.
    const quint64 first = std::min(take, size - at);
    std::memcpy(m_buffer.data() + at, samples, first * sizeof(float));
    std::memcpy(m_buffer.data(), samples + first, (take - first) * sizeof(float));
    m_written.store(written + take, std::memory_order_release);
    return qsizetype(take);
}

void SampleRing::markEnd()
{
    m_ended.store(true, std::memory_order_release);
}

qsizetype SampleRing::pop(float *out, qsizetype count)
{
    const quint64 size = m_buffer.size();
    const quint64 read = m_read.load(std::memory_order_relaxed);
    const quint64 held = m_written.load(std::memory_order_acquire) - read;
    // A negative count takes nothing; unclamped it would turn into a huge unsigned number.
    const quint64 take = std::min<quint64>(held, quint64(std::max<qsizetype>(0, count)));
    const quint64 at = read % size;
    const quint64 first = std::min(take, size - at);
    std::memcpy(out, m_buffer.data() + at, first * sizeof(float));
    std::memcpy(out + first, m_buffer.data(), (take - first) * sizeof(float));
    // Stored after the copies, because offer may overwrite these slots as soon as it sees the new
    // count.
    m_read.store(read + take, std::memory_order_release);
    return qsizetype(take);
}

bool SampleRing::isDrained() const
{
    // The end flag first: samples written before it was set are then visible to the count.
    return m_ended.load(std::memory_order_acquire)
        && m_written.load(std::memory_order_acquire) == m_read.load(std::memory_order_acquire);
}

qsizetype SampleRing::size() const
{
    return qsizetype(m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire));
}

void SampleRing::cancel()
{
    m_cancelled.store(true, std::memory_order_release);
}

void SampleRing::reset()
{
    m_written.store(0);
    m_read.store(0);
    m_ended.store(false);
    m_cancelled.store(false);
}
