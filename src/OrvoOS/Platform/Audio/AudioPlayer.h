#pragma once

#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/GainRamp.h"

#include <QObject>

#include <array>
#include <atomic>
#include <memory>

class Clock;
class QSocketNotifier;
class SampleRing;

// Plays one audio file: FFmpeg decodes it on a thread of its own into a lock-free ring, the output
// pulls from the ring through the render, which applies the player's gain ramp, meters what it
// hands over and counts it, and never allocates, locks or waits. Lives on the main thread.
//
// Opening a file and decoding the opening of the sound run on workers too, so a slow disk never
// holds up the main thread: open() answers through opened(), and play() and seek() asked meanwhile
// take effect once the file is open, the last of them winning. The main thread never waits for a
// worker; a result that a later request has overtaken is dropped.
//
// The time is the time heard: the frames the output took less what it still holds. Pausing drops
// what the output holds, so the sound stops at once, and playing again decodes from the time heard.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    // The meters read this for silence.
    static constexpr float kSilenceDb = -160.0f;

    // Outputs come from the factory, or from AudioOutput::create without one; the end of a sound
    // is timed on the clock.
    explicit AudioPlayer(Clock &clock, AudioOutput::Factory outputs = {}, QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Files are opened with AudioDecoder::open unless another opener is set before open().
    void setOpener(AudioDecoder::Opener opener) { m_opener = std::move(opener); }

    // Starts opening a file for playback at its start, stopping what played before; opened() tells
    // whether it worked (nothing is open when the file cannot be read or holds no audio FFmpeg can
    // decode).
    void open(const QString &path);
    bool isOpen() const { return m_file != nullptr; }
    bool isOpening() const { return m_opening; }

    // Plays from the current time once the file is open and the opening of the sound is decoded;
    // playFailed() when the file cannot be read from there. False when nothing is open or opening.
    bool play();
    // Plays the open file from its first sample, restarting it when it is already playing.
    void playFromStart();
    // Silences at once and keeps the time heard; a start under way is dropped.
    void pause();
    // Silences at once and goes back to the start; finished() is not emitted.
    void stop();
    // Sound is going to the output (not while a start is still decoding its opening).
    bool isPlaying() const { return m_playing; }

    // Seconds heard of the open file.
    double currentTime() const;
    // Moves to a time clamped to 0…duration (once known); a playing file goes on playing from there.
    void seek(double seconds);
    // Seconds; 0 when the file does not say.
    double duration() const { return m_duration; }

    // The volume last set, 0…1 (the target of a fade that is still running).
    float volume() const { return m_volume; }
    // With fadeSeconds the gain moves there linearly and arrives, as heard, after that time.
    // Without, a playing sound still takes a few milliseconds to get there, so it does not click.
    void setVolume(float volume, double fadeSeconds = 0);

    // The level of one output channel over the last ~30 ms handed to the output, in dBFS (0 is full
    // scale), kSilenceDb for silence or while not playing.
    float averagePower(int channel) const;

    // The frame of the file last handed to the output: where the output has got, before what it
    // still holds.
    qint64 framesPlayed() const;
    int sampleRate() const;
    int channelCount() const;

Q_SIGNALS:
    // The file asked for last is open (ok) or cannot be played (nothing is open).
    void opened(bool ok);
    // A start could not read the file from its time; nothing plays.
    void playFailed();
    void playingChanged(bool playing);
    // The file played to its end, as heard.
    void finished();

private:
    static constexpr int kMaxChannels = 8;

    struct OpenFile;
    enum class Primed { failed, more, ended };

    qint64 render(float *out, qint64 frames);
    void takeGainRequest();
    void meter(const float *samples, qint64 written, qint64 frames, int channels);
    // Seeks to the frame and decodes the opening of the sound into the ring, never waiting for
    // room: what does not fit is carried for the decoding that follows. On a worker.
    static Primed primeFrom(OpenFile &file, SampleRing &ring, qint64 frame, qsizetype samples);
    void fileOpened(std::shared_ptr<OpenFile> file);
    void startOutput();
    void outputPrimed(Primed primed);
    void haltOutput();
    qint64 heardFrame() const;
    void renderEnded();
    void setPlaying(bool playing);

    Clock &m_clock;
    AudioOutput::Factory m_outputs;
    AudioDecoder::Opener m_opener;
    std::unique_ptr<AudioOutput> m_output;
    // Shared with the workers that decode from it, which may outlive this player.
    std::shared_ptr<OpenFile> m_file;
    std::shared_ptr<SampleRing> m_ring;
    quint64 m_openGeneration = 0;
    bool m_opening = false;
    // Play was asked for and the output has not started yet.
    bool m_starting = false;
    bool m_playing = false;
    double m_duration = 0;
    float m_volume = 1.0f;
    // Where the file is, in output frames, while the output is not running.
    qint64 m_position = 0;
    // Where the output started, in output frames.
    qint64 m_startFrame = 0;
    quint64 m_generation = 0;
    // The render writes it when the sound has run out, so the main thread looks at once.
    int m_wakeFd = -1;
    QSocketNotifier *m_wake = nullptr;

    // Written by the main thread, read by the render: the latest volume change, counted.
    std::atomic<float> m_gainTarget{1.0f};
    std::atomic<qint64> m_gainFrames{0};
    std::atomic<quint32> m_gainRequests{0};
    // Written by the render.
    std::atomic<qint64> m_taken{0};
    std::atomic<bool> m_endSeen{false};
    std::array<std::atomic<float>, kMaxChannels> m_levels{};

    // The render's own, touched by the main thread only while the output is stopped.
    GainRamp m_gain;
    quint32 m_gainSeen = 0;
    qint64 m_meterWindow = 0;
    qint64 m_meterCount = 0;
    std::array<float, kMaxChannels> m_meterSums{};
};
