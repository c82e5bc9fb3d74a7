#pragma once

#include "Core/Clock/Clock.h"

#include <QSizeF>

#include <functional>
#include <optional>

// Waits for a burst of size changes to end: each change cancels the pending call and schedules
// a new one 0.25 s later, so the call runs once, a quarter second after the last change. Sizes
// are compared exactly. The first size that is not 0 × 0 is the starting point, not a change.
class ResizeDebounce
{
public:
    static constexpr qint64 kDelayMs = 250;

    // The wait runs on the clock.
    void measured(const QSizeF &size, Clock &clock, const QObject *context, std::function<void()> settled);
    bool isPending() const { return m_pending.isActive(); }

private:
    std::optional<QSizeF> m_size;
    Scheduled m_pending;
};

// A width rounded to the nearest half point, halves away from zero, so sub-pixel jitter of a live
// resize does not count as a change.
double roundedToHalfPoint(double width);
