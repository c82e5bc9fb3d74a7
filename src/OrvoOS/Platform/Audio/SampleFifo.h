#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Hands decoded samples from the decoding thread to the output. The producer waits while the fifo
// holds its capacity; the consumer never waits. Memory grows only with what is actually buffered.
class SampleFifo
{
public:
    explicit SampleFifo(qsizetype capacity) : m_capacity(capacity) {}

    // Adds a chunk, waiting for room first; false once cancelled (the chunk is dropped).
    bool push(std::vector<float> chunk);
    // No more samples will come.
    void markEnd();
    // Copies up to count samples into out and returns how many it copied.
    qsizetype pop(float *out, qsizetype count);
    // The end was marked and every sample was taken.
    bool isDrained() const;
    // Wakes a waiting producer and refuses further chunks until reset.
    void cancel();
    // Empty again, ready for a new stream.
    void reset();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_room;
    std::deque<std::vector<float>> m_chunks;
    qsizetype m_frontOffset = 0;
    qsizetype m_size = 0;
    const qsizetype m_capacity;
    bool m_ended = false;
    bool m_cancelled = false;
};
