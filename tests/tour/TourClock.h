#pragma once

#include "ShiftedClock.h"

#include <functional>

// The wall clock, which a step may set back for a moment to date what it records in the past.
class TourClock final : public ShiftedClock
{
public:
    // Runs record with the clock moved by the given seconds, and puts it back before anything else
    // can read it.
    void at(qint64 shiftSeconds, const std::function<void()> &record)
    {
        setShift(shiftSeconds);
        record();
        setShift(0);
    }
};
