/*
 * Queues whole chunks under one mutex and gives them out sample by sample. push sleeps on m_room,
 * which pop signals after taking samples and cancel signals to end the wait.
 */
#include "Platform/Audio/SampleFifo.h"

#include <algorithm>
#include <cstring>

bool SampleFifo::push(std::vector<float> chunk)
{
    std::unique_lock lock(m_lock);
    // Waits for the fifo to be below capacity, not for the chunk to fit: with 1000 allowed and 999
    // held, a chunk of 500 still goes in. A chunk larger than the capacity therefore cannot wait
    // for ever.
    m_room.wait(lock, [this] { return m_cancelled || m_size < m_capacity; });
    if (m_cancelled)
        return false;
    // Not queued, as it would keep isDrained false with no sample left.
    if (chunk.empty())
        return true;
    m_size += qsizetype(chunk.size());
    m_chunks.push_back(std::move(chunk));
    return true;
}

void SampleFifo::markEnd()
{
    std::lock_guard lock(m_lock);
    m_ended = true;
}

qsizetype SampleFifo::pop(float *out, qsizetype count)
{
    std::lock_guard lock(m_lock);
    qsizetype copied = 0;
    while (copied < count && !m_chunks.empty()) {
        const std::vector<float> &front = m_chunks.front();
        const qsizetype take = std::min(count - copied, qsizetype(front.size()) - m_frontOffset);
        std::memcpy(out + copied, front.data() + m_frontOffset, size_t(take) * sizeof(float));
        copied += take;
        m_frontOffset += take;
        if (m_frontOffset == qsizetype(front.size())) {
            m_chunks.pop_front();
            m_frontOffset = 0;
        }
    }
    m_size -= copied;
    if (copied > 0)
        m_room.notify_one();
    return copied;
}

bool SampleFifo::isDrained() const
{
    std::lock_guard lock(m_lock);
    return m_ended && m_chunks.empty();
}

void SampleFifo::cancel()
{
    std::lock_guard lock(m_lock);
    m_cancelled = true;
    m_room.notify_all();
}

void SampleFifo::reset()
{
    std::lock_guard lock(m_lock);
    m_chunks.clear();
    m_frontOffset = 0;
    m_size = 0;
    m_ended = false;
    m_cancelled = false;
}
