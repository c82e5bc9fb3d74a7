#pragma once

#include <QtGlobal>

#include <atomic>
#include <vector>

// Hands decoded samples from one producer thread to one consumer, the render, without a lock: the
// consumer never waits and never allocates. A full ring makes the producer sleep a moment and look
// again, since waking it would cost the consumer a lock.
class SampleRing
{
public:
    explicit SampleRing(qsizetype capacity);

    // Producer: copies every sample in, waiting for room; false once cancelled (the rest is dropped).
    bool push(const float *samples, qsizetype count);
    // Producer: copies in what there is room for now, without waiting, and answers how many; none
    // once cancelled.
    qsizetype offer(const float *samples, qsizetype count);
    // Producer: no more samples will come.
    void markEnd();

    // Consumer: copies up to count samples into out and answers how many it copied.
    qsizetype pop(float *out, qsizetype count);
    // The end was marked and every sample was taken.
    bool isDrained() const;

    qsizetype size() const;
    qsizetype capacity() const { return qsizetype(m_buffer.size()); }

    // Wakes a waiting producer and refuses further samples until reset.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    // Empty again for a new stream; only while neither side runs.
    void reset();

private:
    std::vector<float> m_buffer;
    // Counts of samples ever written and read; their difference is what the ring holds.
    std::atomic<quint64> m_written{0};
    std::atomic<quint64> m_read{0};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_cancelled{false};
};
