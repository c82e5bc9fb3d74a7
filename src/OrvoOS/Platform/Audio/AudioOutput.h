#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class Clock;

// Where a player's samples go: the default audio device, or a null output that consumes them in
// real time (as measured by the system's clock) when the machine has no device.
class AudioOutput
{
public:
    // Fills out with up to frames frames of interleaved float samples and answers how many it
    // wrote; the output plays silence for the rest. May be called on an audio thread.
    using Render = std::function<qint64(float *out, qint64 frames)>;
    using Factory = std::function<std::unique_ptr<AudioOutput>()>;

    virtual ~AudioOutput() = default;

    virtual int sampleRate() const = 0;
    virtual int channelCount() const = 0;
    // Starts pulling from render until stop(); a running output restarts.
    virtual void start(Render render) = 0;
    // After it returns, render is no longer called and what was not yet heard is dropped.
    virtual void stop() = 0;
    // How long the samples already taken from render still need until they have all been heard.
    virtual qint64 pendingMs() const = 0;

    // An output on the default device, or a null output paced by the clock when there is none.
    static std::unique_ptr<AudioOutput> create(Clock &clock);
};
