/*
 * Answers both pressure questions from plain fields; changing one emits no signal, so readers see
 * it when they next ask.
 */
#pragma once

#include "Core/WorkScheduler/HostPressure.h"

// Pressure set by hand; for tests.
class HostPressureFake final : public HostPressure
{
    Q_OBJECT

public:
    using HostPressure::HostPressure;

    bool thermal = false;
    bool lowPower = false;

    bool thermalSerious() const override { return thermal; }
    bool lowPowerMode() const override { return lowPower; }
};
