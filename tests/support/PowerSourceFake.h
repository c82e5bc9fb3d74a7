#pragma once

#include "Platform/PowerSource.h"

// A power source that reports whatever it is given; for tests and the tour.
class PowerSourceFake final : public PowerSource
{
public:
    std::optional<PowerSourceReading> battery;

    std::optional<PowerSourceReading> internalBattery() const override { return battery; }
};
