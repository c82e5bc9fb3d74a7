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

    // Runs start with the timers it sets stretched by factor, so that what shows for a moment
    // stays on screen until a slow machine has pictured it.
    void stretched(int factor, const std::function<void()> &start)
    {
        m_stretch = factor;
        start();
        m_stretch = 1;
    }

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override
    {
        ShiftedClock::schedule(delayMs * m_stretch, context, std::move(fn));
    }

private:
    int m_stretch = 1;
};
