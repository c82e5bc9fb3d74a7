#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>
#include <utility>

// The host's output devices as far as their nominal sample rate goes. Every call answers at once;
// a device takes its time to apply a new rate, and reads the old one until it has. Device id 0 is
// no device.
//
// PipeWire lets a client set the rate its graph runs at (PipeWireRateDevice). PulseAudio resamples
// every stream to the rate its sink was set up with and offers a client no way to change that
// rate: with it, or with no sound server, the null device below answers that there is no output
// device, and nothing is ever switched.
class OutputRateDevice
{
public:
    // Minimum and maximum of one range of rates a device accepts, in Hz.
    using RateRange = std::pair<double, double>;

    virtual ~OutputRateDevice() = default;

    // The default output device; absent when it cannot be read.
    virtual std::optional<quint32> defaultOutput() const = 0;
    // The device's nominal rate in Hz; absent when it cannot be read.
    virtual std::optional<double> nominalRate(quint32 device) const = 0;
    // Asks the device for a rate; false when it refused.
    virtual bool setNominalRate(quint32 device, double rate) = 0;
    // The ranges the device accepts; empty when they cannot be read.
    virtual QList<RateRange> availableRates(quint32 device) const = 0;
};

// No output device: the default output is id 0, so nothing is read or switched.
class NullOutputRateDevice final : public OutputRateDevice
{
public:
    std::optional<quint32> defaultOutput() const override { return 0u; }
    std::optional<double> nominalRate(quint32) const override { return std::nullopt; }
    bool setNominalRate(quint32, double) override { return false; }
    QList<RateRange> availableRates(quint32) const override { return {}; }
};
