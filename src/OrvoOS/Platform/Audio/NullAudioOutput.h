#pragma once

#include "Platform/Audio/AudioOutput.h"
#include "Core/Clock/Clock.h"

#include <QObject>

#include <vector>

// Consumes samples at the pace of the clock without a device, so that playback has the same
// timing on a machine without audio (and in tests, with a manual clock) as on one with it.
class NullAudioOutput final : public QObject, public AudioOutput
{
    Q_OBJECT

public:
    // Sees every block the output takes: the frames the render wrote, before the silence after them.
    using Tap = std::function<void(const float *samples, qint64 frames, int channels)>;

    explicit NullAudioOutput(Clock &clock, int sampleRate = 48000, int channels = 2);
    ~NullAudioOutput() override;

    int sampleRate() const override { return m_sampleRate; }
    int channelCount() const override { return m_channels; }
    void start(Render render) override;
    void stop() override;
    qint64 pendingMs() const override { return 0; }

    void setTap(Tap tap) { m_tap = std::move(tap); }

private:
    void pull();

    Clock &m_clock;
    const int m_sampleRate;
    const int m_channels;
    Render m_render;
    Tap m_tap;
    Scheduled m_ticks;
    qint64 m_startedMs = 0;
    qint64 m_framesTaken = 0;
    std::vector<float> m_block;
};
