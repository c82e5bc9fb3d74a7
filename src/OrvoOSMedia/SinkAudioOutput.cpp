/*
 * Plays sound by letting a QAudioSink pull samples from a render callback through a small
 * read-only device. The sink and its feed are created, started and destroyed on a dedicated
 * high-priority thread, and callers wait while that work runs. Each read also records how much
 * sound is queued and when, from which pendingMs estimates what has yet to be heard.
 */
#include "SinkAudioOutput.h"

#include <QAudioSink>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {
// A monotonic clock, so changes to the system time cannot disturb the pending estimate.
qint64 steadyUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

class SinkAudioOutput::Feed final : public QIODevice
{
public:
    Feed(SinkAudioOutput &owner, Render render)
        : m_owner(owner)
        , m_render(std::move(render))
    {
        // The largest read a sink makes is its buffer; a second of sound is more than any asks.
        m_block.resize(size_t(owner.m_format.sampleRate() * owner.m_format.channelCount()));
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const QAudioFormat &format = m_owner.m_format;
        const int bytesPerFrame = format.bytesPerFrame();
        const int channels = format.channelCount();
        // Whole frames only: a request for 4100 bytes at 8 bytes per frame becomes 512 frames, or
        // 4096 bytes.
        qint64 frames = maxSize / bytesPerFrame;
        if (format.sampleFormat() == QAudioFormat::Float) {
            auto *out = reinterpret_cast<float *>(data);
            const qint64 written = m_render(out, frames);
            std::fill(out + written * channels, out + frames * channels, 0.0f);
        } else {
            // The callback renders floats into m_block first, so a request is limited to the
            // frames that fit there.
            frames = std::min<qint64>(frames, qint64(m_block.size()) / channels);
            const qint64 written = m_render(m_block.data(), frames);
            std::fill(m_block.begin() + long(written * channels), m_block.begin() + long(frames * channels), 0.0f);
            auto *out = reinterpret_cast<qint16 *>(data);
            // Clamping first keeps loud samples from overflowing: 1.5 becomes 32767, and 0.5
            // becomes 16383.
            for (qint64 i = 0; i < frames * channels; ++i)
                out[i] = qint16(std::clamp(m_block[size_t(i)], -1.0f, 1.0f) * 32767.0f);
        }
        const qint64 bytes = frames * bytesPerFrame;
        if (QAudioSink *sink = m_owner.m_sink.get()) {
            // What the sink has yet to play plus what this read adds. At 48000 Hz stereo float,
            // 38400 bytes are 4800 frames, stored as 100000 microseconds.
            const qint64 held = std::max<qint64>(0, sink->bufferSize() - sink->bytesFree()) + bytes;
            m_owner.m_pendingUs.store(format.durationForBytes(qint32(held)), std::memory_order_relaxed);
            m_owner.m_pendingStampUs.store(steadyUs(), std::memory_order_relaxed);
        }
        // Silence after the rendered frames keeps the stream running, so a sound never underruns.
        return bytes;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    SinkAudioOutput &m_owner;
    Render m_render;
    std::vector<float> m_block;
};

SinkAudioOutput::SinkAudioOutput(const QAudioDevice &device)
    : m_device(device)
    , m_format(device.preferredFormat())
    , m_context(std::make_unique<QObject>())
{
    // Float matches what the callback renders and needs no conversion; the device's preferred rate
    // and channel count stay as they are.
    m_format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(m_format))
        m_format.setSampleFormat(QAudioFormat::Int16);
    m_thread.setObjectName(QStringLiteral("AudioOutput"));
    m_context->moveToThread(&m_thread);
    m_thread.start(QThread::TimeCriticalPriority);
}

SinkAudioOutput::~SinkAudioOutput()
{
    // Must come before quit, since stop waits for work done by that thread's event loop.
    stop();
    // The context goes with the object, once its thread has ended.
    m_thread.quit();
    m_thread.wait();
}

void SinkAudioOutput::runOnSinkThread(const std::function<void()> &work)
{
    // Blocks until the work is done, which lets callers capture locals by reference. Calling it
    // from the sink thread itself would deadlock, so the render callback must not start or stop
    // the output.
    QMetaObject::invokeMethod(m_context.get(), work, Qt::BlockingQueuedConnection);
}

void SinkAudioOutput::start(Render render)
{
    stop();
    runOnSinkThread([this, &render] {
        m_feed = std::make_unique<Feed>(*this, std::move(render));
        // The feed has to be open before the sink starts reading, and m_sink is assigned before
        // its start so that even the first read can find it.
        m_feed->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(m_device, m_format);
        m_sink->start(m_feed.get());
    });
}

void SinkAudioOutput::stop()
{
    runOnSinkThread([this] {
        if (m_sink)
            m_sink->stop();
        // The sink goes before the feed, because it reads through a plain pointer to it.
        m_sink.reset();
        m_feed.reset();
    });
    // Reset only after the sink is gone, so no late read can store a new value over it.
    m_pendingUs.store(0);
}

qint64 SinkAudioOutput::pendingMs() const
{
    // The queue drains in real time between reads: 100000 microseconds stamped 30000 ago leave 70
    // ms, and an older stamp stops at 0.
    const qint64 since = steadyUs() - m_pendingStampUs.load(std::memory_order_relaxed);
    return std::max<qint64>(0, m_pendingUs.load(std::memory_order_relaxed) - since) / 1000;
}
