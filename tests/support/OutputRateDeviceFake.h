#pragma once

#include "Platform/Audio/OutputRateDevice.h"

#include "ManualClock.h"

#include <QHash>

// Output devices on a manual clock: a device takes settleMs to report a rate it was set to, may
// refuse sets or reads, and logs every set. Device 1 is the default to begin with.
class OutputRateDeviceFake final : public OutputRateDevice
{
public:
    // Copied from one static list: GCC 12 misreads a braced list here as maybe uninitialised.
    static QList<RateRange> standardRanges()
    {
        static const QList<RateRange> ranges{{44100, 44100}, {48000, 48000}, {88200, 88200},
                                             {96000, 96000}, {176400, 176400}, {192000, 192000}};
        return ranges;
    }

    struct Device
    {
        double rate = 44100;
        QList<RateRange> ranges = standardRanges();
        // The rate asked for and when the device starts reporting it.
        std::optional<std::pair<double, qint64>> pending;
        bool unreadable = false;
        bool refusesSets = false;
        // Accepts sets but keeps its rate.
        bool ignoresSets = false;
        QList<double> sets;
    };

    explicit OutputRateDeviceFake(ManualClock &clock) : m_clock(clock) { devices.insert(1, Device()); }

    std::optional<quint32> defaultOutput() const override { return defaultDevice; }

    std::optional<double> nominalRate(quint32 id) const override
    {
        if (!devices.contains(id))
            return std::nullopt;
        Device &d = const_cast<OutputRateDeviceFake *>(this)->devices[id];
        if (d.pending && m_clock.uptimeMs() >= d.pending->second) {
            d.rate = d.pending->first;
            d.pending.reset();
        }
        if (d.unreadable)
            return std::nullopt;
        return d.rate;
    }

    bool setNominalRate(quint32 id, double rate) override
    {
        if (!devices.contains(id))
            return false;
        Device &d = devices[id];
        d.sets.append(rate);
        if (d.refusesSets)
            return false;
        if (!d.ignoresSets)
            d.pending = std::make_pair(rate, m_clock.uptimeMs() + settleMs);
        return true;
    }

    QList<RateRange> availableRates(quint32 id) const override { return devices.value(id).ranges; }

    Device &device(quint32 id = 1) { return devices[id]; }

    QHash<quint32, Device> devices;
    std::optional<quint32> defaultDevice = 1u;
    qint64 settleMs = 30;

private:
    ManualClock &m_clock;
};
