#pragma once

#include "Platform/PowerSource.h"

// A power source that reports whatever it is given, at once; for tests and the tour.
class PowerSourceFake final : public PowerSource
{
public:
    std::optional<PowerSourceReading> battery;

    void readInternalBattery(QObject *, Reply reply) override { reply(battery); }
};
