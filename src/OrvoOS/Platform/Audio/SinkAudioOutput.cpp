/*
 * Joins the render to a QAudioSink through a feed device that the sink reads whenever it wants
 * bytes. start builds a new feed and sink, and stop takes both down, so one render is played at a
 * time.
 */
#include "Platform/Audio/SinkAudioOutput.h"

#include <QAudioSink>

#include <algorithm>
#include <cstring>

class SinkAudioOutput::Feed final : public QIODevice
{
public:
    Feed(const QAudioFormat &format, Render render)
        : m_format(format)
        , m_render(std::move(render))
    {
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int bytesPerFrame = m_format.bytesPerFrame();
        // Whole frames only: for stereo float at 8 bytes a frame, a request for 100 bytes gives 12
        // frames, 96 bytes.
        const qint64 frames = maxSize / bytesPerFrame;
        const int channels = m_format.channelCount();
        m_block.assign(size_t(frames * channels), 0.0f);
        m_render(m_block.data(), frames);
        if (m_format.sampleFormat() == QAudioFormat::Float) {
            std::memcpy(data, m_block.data(), size_t(frames * bytesPerFrame));
        } else {
            auto *out = reinterpret_cast<qint16 *>(data);
            // Clamped first, since a sample beyond full scale would not fit in 16 bits. 1.0
            // becomes 32767 and -1.0 becomes -32767.
            for (size_t i = 0; i < m_block.size(); ++i)
                out[i] = qint16(std::clamp(m_block[i], -1.0f, 1.0f) * 32767.0f);
        }
        // Silence after the rendered frames keeps the stream running, so a sound never underruns.
        return frames * bytesPerFrame;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QAudioFormat m_format;
    Render m_render;
    std::vector<float> m_block;
};

SinkAudioOutput::SinkAudioOutput(const QAudioDevice &device)
    : m_device(device)
    , m_format(device.preferredFormat())
{
    // Float needs no conversion in readData, which treats every other format as Int16.
    m_format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(m_format))
        m_format.setSampleFormat(QAudioFormat::Int16);
}

SinkAudioOutput::~SinkAudioOutput()
{
    stop();
}

void SinkAudioOutput::start(Render render)
{
    stop();
    m_feed = std::make_unique<Feed>(m_format, std::move(render));
    // Opened before the sink starts, which can only read from an open device.
    m_feed->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    m_sink->start(m_feed.get());
}

void SinkAudioOutput::stop()
{
    if (m_sink)
        m_sink->stop();
    // The sink goes before the feed, because it holds a plain pointer to it.
    m_sink.reset();
    m_feed.reset();
}

qint64 SinkAudioOutput::pendingMs() const
{
    if (!m_sink)
        return 0;
    // durationForBytes answers in microseconds. At 48000 Hz in stereo float, 3840 queued bytes are
    // 480 frames, 10 ms.
    const qint64 queued = std::max<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
    return m_format.durationForBytes(qint32(queued)) / 1000;
}
