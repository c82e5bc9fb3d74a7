#pragma once

#include <memory>
#include <optional>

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
    virtual ~PowerSource() = default;

    // The internal battery, or nothing when the host has none or its state cannot be read.
    virtual std::optional<PowerSourceReading> internalBattery() const = 0;

    // The host's: UPower over D-Bus when its service runs, else /sys/class/power_supply.
    static std::unique_ptr<PowerSource> host();
};
