#pragma once

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/GainRamp.h"
#include "Platform/Audio/SampleFifo.h"

#include <QFuture>
#include <QObject>

#include <memory>
#include <mutex>

class AudioDecoder;
class Clock;

// Plays one audio file: FFmpeg decodes it on a worker thread into a small fifo, the output pulls
// from the fifo and the player's own gain ramp sets the volume. Lives on the main thread.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    // Outputs come from the factory, or from AudioOutput::create without one; the end of a sound
    // is timed on the clock.
    explicit AudioPlayer(Clock &clock, AudioOutput::Factory outputs = {}, QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Opens a file for playback, stopping what played before; false (nothing open) when the file
    // cannot be read or holds no audio FFmpeg can decode.
    bool open(const QString &path);
    bool isOpen() const { return m_decoder != nullptr; }

    // Plays the open file from its first sample, restarting it when it is already playing.
    void playFromStart();
    // Stops at once; finished() is not emitted.
    void stop();
    bool isPlaying() const { return m_playing; }

    // The volume last set, 0…1 (the target of a fade that is still running).
    float volume() const { return m_volume; }
    // With fadeSeconds the gain moves there linearly and arrives, as heard, after that time.
    // Without, a playing sound still takes a few milliseconds to get there, so it does not click.
    void setVolume(float volume, double fadeSeconds = 0);

    // Frames of the file handed to the output since the last playFromStart().
    qint64 framesPlayed() const;
    int sampleRate() const;
    int channelCount() const;

Q_SIGNALS:
    void playingChanged(bool playing);
    // The file played to its end.
    void finished();

private:
    qint64 render(float *out, qint64 frames);
    void haltDecoding();
    void sourceEnded(quint64 generation);
    bool isCurrent(quint64 generation) const;
    void setPlaying(bool playing);

    Clock &m_clock;
    AudioOutput::Factory m_outputs;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<AudioDecoder> m_decoder;
    std::unique_ptr<SampleFifo> m_fifo;
    QFuture<void> m_decoding;
    bool m_playing = false;
    float m_volume = 1.0f;

    // Shared with the render, which may run on the audio thread.
    mutable std::mutex m_renderLock;
    GainRamp m_gain;
    qint64 m_framesPlayed = 0;
    quint64 m_generation = 0;
    bool m_endReported = false;
};
