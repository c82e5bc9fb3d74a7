/*
 * Combines a frame rate budget with a caller's cap and turns the smaller one into a minimum frame
 * interval.
 */
#include "Core/WorkScheduler/RenderBudget.h"

#include <algorithm>

AnimationSchedule RenderBudget::animation(std::optional<int> maximum, bool paused) const
{
    AnimationSchedule schedule;
    std::optional<int> limit = fps;
    if (maximum)
        limit = limit ? std::min(*limit, *maximum) : *maximum;
    // A limit of 60 gives about 16.7 ms; raising 0 to 1 avoids dividing by zero and gives 1000 ms.
    if (limit)
        schedule.minimumIntervalMs = 1000.0 / std::max(1, *limit);
    schedule.paused = paused || fps == 0;
    return schedule;
}

AnimationSchedule RenderBudget::animation(const QVariant &maximum, bool paused) const
{
    bool ok = false;
    const int value = maximum.toInt(&ok);
    return animation(maximum.isValid() && !maximum.isNull() && ok ? std::optional<int>(value) : std::nullopt, paused);
}

#include "moc_RenderBudget.cpp"
