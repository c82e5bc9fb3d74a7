#pragma once

#include <functional>
#include <memory>
#include <optional>

class QObject;

// What the host reports about its internal battery, in the shape the battery monitor works from:
// raw capacities (either may be missing) and the two charging signals.
struct PowerSourceReading
{
    std::optional<int> currentCapacity;
    std::optional<int> maxCapacity;
    bool isCharging = false;
    // Running on mains power, which also covers a full battery that is no longer charging.
    bool onACPower = false;
};

// The host's power sources. Having no battery (a desktop computer, a container) is a normal
// state, not an error.
class PowerSource
{
public:
    // The internal battery, or nothing when the host has none or its state cannot be read.
    using Reply = std::function<void(std::optional<PowerSourceReading>)>;

    virtual ~PowerSource() = default;

    // Reads the internal battery without blocking the calling thread and answers on context's
    // thread, once; nothing is answered once context is gone. A source that has its answer at
    // hand may answer inside the call.
    virtual void readInternalBattery(QObject *context, Reply reply) = 0;

    // The host's: UPower over D-Bus when its service runs, else /sys/class/power_supply.
    static std::unique_ptr<PowerSource> host();
};
