#pragma once

#include "Platform/Audio/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QThread>

#include <atomic>
#include <memory>

class QAudioSink;

// Plays through a QAudioSink in pull mode: the sink reads from a device that asks the render for
// float frames and converts them to the sink's sample format. The sink lives on a thread of its
// own, since Qt's PulseAudio sink pulls on a timer of its owning thread and a busy main thread
// would starve it.
class SinkAudioOutput final : public AudioOutput
{
public:
    explicit SinkAudioOutput(const QAudioDevice &device);
    ~SinkAudioOutput() override;

    int sampleRate() const override { return m_format.sampleRate(); }
    int channelCount() const override { return m_format.channelCount(); }
    void start(Render render) override;
    void stop() override;
    qint64 pendingMs() const override;

private:
    class Feed;

    void runOnSinkThread(const std::function<void()> &work);

    QAudioDevice m_device;
    QAudioFormat m_format;
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    // Made, used and dropped on m_thread.
    std::unique_ptr<Feed> m_feed;
    std::unique_ptr<QAudioSink> m_sink;
    // What the sink held after its last read, and when (steady clock, µs): the feed writes them on
    // the sink's thread, pendingMs reads them on any.
    std::atomic<qint64> m_pendingUs{0};
    std::atomic<qint64> m_pendingStampUs{0};
};
