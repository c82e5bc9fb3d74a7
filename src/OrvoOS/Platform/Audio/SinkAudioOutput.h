#pragma once

#include "Platform/Audio/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QIODevice>

#include <memory>
#include <vector>

class QAudioSink;

// Plays through a QAudioSink in pull mode: the sink reads from a device that asks the render for
// float frames and converts them to the sink's sample format.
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

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<Feed> m_feed;
    std::unique_ptr<QAudioSink> m_sink;
};
