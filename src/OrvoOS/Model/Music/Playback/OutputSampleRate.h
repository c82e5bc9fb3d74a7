#pragma once

#include "Model/Music/Library/AudioQuality.h"

#include <QObject>

#include <functional>
#include <optional>

class Clock;
class OutputRateDevice;

// Plays high-resolution lossless songs at their own rate: before such a song starts, the default
// output device is switched to the song's rate, and put back when a song that needs no switch
// comes next, when playback pauses or stops, and at quit. Only a change made here is undone: a
// device whose rate somebody else changed meanwhile is left alone. Main thread only.
class OutputSampleRate : public QObject
{
    Q_OBJECT

public:
    // Songs above this rate (Hz) are switched to.
    static constexpr double kThreshold = 48000;
    // Waits for a device to report a rate last this long, reading it this often.
    static constexpr qint64 kWaitMs = 2000;
    static constexpr qint64 kPollMs = 10;

    struct Adjustment
    {
        quint32 outputDevice = 0;
        double previousRate = 0;
        double appliedRate = 0;
        // The previous rate was set back; only its confirmation is awaited.
        bool restored = false;
    };

    OutputSampleRate(OutputRateDevice &device, Clock &clock, QObject *parent = nullptr);

    // Makes the output ready for a song of that quality (none when no song is loaded) and answers
    // once, later or at once, whether it may start: false only when the device's rate could not be
    // brought back to its earlier value in time.
    void prepare(const std::optional<AudioQuality> &quality, std::function<void(bool)> answer);
    // Sets the earlier rate back when a switch made here is outstanding; does not wait.
    void restore();

    // The switch outstanding, if any.
    const std::optional<Adjustment> &adjustment() const { return m_adjustment; }

private:
    void settleRestoration(std::function<void(bool)> answer);
    void waitForRate(double rate, quint32 device, std::function<void(bool)> answer);
    void poll(double rate, quint32 device, qint64 deadline, std::function<void(bool)> answer);
    void restoreAndSettle(std::function<void(bool)> answer);
    void switchTo(double target, quint32 device, std::function<void(bool)> answer);
    bool supports(double rate, quint32 device) const;
    bool reads(quint32 device, double rate) const;

    OutputRateDevice &m_device;
    Clock &m_clock;
    std::optional<Adjustment> m_adjustment;
};
