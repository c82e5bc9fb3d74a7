#pragma once

#include "Platform/PowerSource.h"

// Reads the host's battery from the UPower daemon on the system bus. Each read is a few short
// blocking calls, bounded by a small timeout, made every few seconds at most.
class PowerSourceUPower final : public PowerSource
{
public:
    // Whether the system bus is reachable and UPower runs on it.
    static bool isAvailable();

    std::optional<PowerSourceReading> internalBattery() const override;
};
