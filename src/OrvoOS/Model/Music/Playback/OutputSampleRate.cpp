/*
 * Switches an output device's nominal rate for a song and undoes that switch later, with the one
 * outstanding switch recorded in `m_adjustment`. `prepare` decides between the two; when another
 * switch is still in force it is undone and confirmed before a new one is made. Confirmation means
 * polling the device on the clock, so an answer may arrive after the call has returned. Since the
 * calls share one record, a caller should let one `prepare` answer before making the next.
 */
#include "Model/Music/Playback/OutputSampleRate.h"

#include "Platform/Audio/OutputRateDevice.h"
#include "Core/Clock/Clock.h"

#include <cmath>

namespace {
// Two rates are one when they differ by no more than this, in Hz.
constexpr double kTolerance = 0.5;

bool same(double a, double b)
{
    return std::abs(a - b) <= kTolerance;
}
} // namespace

OutputSampleRate::OutputSampleRate(OutputRateDevice &device, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_clock(clock)
{
}

bool OutputSampleRate::reads(quint32 device, double rate) const
{
    const std::optional<double> current = m_device.nominalRate(device);
    return current && same(*current, rate);
}

bool OutputSampleRate::supports(double rate, quint32 device) const
{
    const QList<OutputRateDevice::RateRange> ranges = m_device.availableRates(device);
    for (const auto &[low, high] : ranges) {
        if (low <= rate && rate <= high)
            return true;
    }
    return false;
}

void OutputSampleRate::restore()
{
    if (!m_adjustment)
        return;
    // With 44100 switched to 96000, a reading of 96000 or 44100 is set back to 44100, while 48000
    // came from elsewhere and ends the record.
    Adjustment &a = *m_adjustment;
    const std::optional<double> current = m_device.nominalRate(a.outputDevice);
    if (!current) {
        m_adjustment.reset();
        return;
    }
    if (!same(*current, a.appliedRate) && !same(*current, a.previousRate)) {
        // Somebody else set a third rate: theirs stays.
        m_adjustment.reset();
        return;
    }
    // Reading the earlier rate is not enough alone: a switch that has not shown up yet reads the
    // same, so it is still set back unless that was already done.
    if (same(*current, a.previousRate) && a.restored)
        return;
    if (m_device.setNominalRate(a.outputDevice, a.previousRate))
        a.restored = true;
    else
        m_adjustment.reset();
}

void OutputSampleRate::settleRestoration(std::function<void(bool)> answer)
{
    // A restoration that failed or met a foreign rate has dropped its record, so it counts as
    // settled.
    if (!m_adjustment || !m_adjustment->restored) {
        answer(true);
        return;
    }
    const Adjustment a = *m_adjustment;
    if (reads(a.outputDevice, a.previousRate)) {
        m_adjustment.reset();
        answer(true);
        return;
    }
    // On a timeout the record stays, so a later `prepare` tries the restoration again.
    waitForRate(a.previousRate, a.outputDevice, [this, answer = std::move(answer)](bool reached) {
        if (reached)
            m_adjustment.reset();
        answer(reached);
    });
}

void OutputSampleRate::waitForRate(double rate, quint32 device, std::function<void(bool)> answer)
{
    // The deadline is fixed once here, so further readings do not extend the wait.
    poll(rate, device, m_clock.uptimeMs() + kWaitMs, std::move(answer));
}

void OutputSampleRate::poll(double rate, quint32 device, qint64 deadline, std::function<void(bool)> answer)
{
    if (reads(device, rate)) {
        answer(true);
        return;
    }
    if (m_clock.uptimeMs() >= deadline) {
        answer(false);
        return;
    }
    m_clock.after(kPollMs, this, [this, rate, device, deadline, answer = std::move(answer)]() mutable {
        poll(rate, device, deadline, std::move(answer));
    });
}

void OutputSampleRate::restoreAndSettle(std::function<void(bool)> answer)
{
    restore();
    settleRestoration(std::move(answer));
}

void OutputSampleRate::prepare(const std::optional<AudioQuality> &quality, std::function<void(bool)> answer)
{
    // Written as a negated comparison so that a NaN rate also ends here; exactly 48000 needs no
    // switch.
    if (!quality || !quality->lossless || !(quality->sampleRate > kThreshold)) {
        restoreAndSettle(std::move(answer));
        return;
    }
    const std::optional<quint32> device = m_device.defaultOutput();
    if (!device || *device == 0) {
        restoreAndSettle(std::move(answer));
        return;
    }
    const double target = quality->sampleRate;
    if (m_adjustment) {
        const Adjustment &a = *m_adjustment;
        if (!a.restored && a.outputDevice == *device && same(a.appliedRate, target) && reads(*device, a.appliedRate)) {
            answer(true);
            return;
        }
        // Undone first so that `switchTo` records the device's own rate: going from 44100 to 96000
        // and then 192000, it would otherwise record 96000 as the one to return to.
        restore();
        settleRestoration([this, target, device = *device, answer = std::move(answer)](bool settled) mutable {
            if (!settled) {
                answer(false);
                return;
            }
            switchTo(target, device, std::move(answer));
        });
        return;
    }
    switchTo(target, *device, std::move(answer));
}

void OutputSampleRate::switchTo(double target, quint32 device, std::function<void(bool)> answer)
{
    const std::optional<double> current = m_device.nominalRate(device);
    // A rate that cannot be read is as good as a switch that failed: the song plays at whatever
    // rate the device runs, rather than never.
    if (!current || !supports(target, device) || same(*current, target)) {
        answer(true);
        return;
    }
    if (!m_device.setNominalRate(device, target)) {
        answer(true);
        return;
    }
    // Recorded before the wait, so that a `restore` called meanwhile can undo the switch.
    m_adjustment = Adjustment{device, *current, target, false};
    waitForRate(target, device, [this, answer = std::move(answer)](bool reached) mutable {
        if (reached) {
            answer(true);
            return;
        }
        // The rate never showed up, so the switch is undone and the answer becomes whether that
        // settled.
        restoreAndSettle(std::move(answer));
    });
}

#include "moc_OutputSampleRate.cpp"
