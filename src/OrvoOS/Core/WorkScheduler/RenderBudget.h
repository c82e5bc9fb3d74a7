#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How often a continuously animated view may redraw: a minimum interval between frames (none
// means every frame) and whether it is paused.
struct AnimationSchedule
{
    Q_GADGET
    QML_VALUE_TYPE(animationSchedule)
    Q_PROPERTY(double intervalMs READ intervalValue CONSTANT)
    Q_PROPERTY(bool paused MEMBER paused CONSTANT)

public:
    std::optional<double> minimumIntervalMs;
    bool paused = false;

    // 0 when there is no minimum interval.
    double intervalValue() const { return minimumIntervalMs.value_or(0.0); }

    friend bool operator==(const AnimationSchedule &, const AnimationSchedule &) = default;
};

// The frame rate an animated view may use: no limit, a number of frames per second, or 0 for a
// hidden or minimised window, whose animations pause.
struct RenderBudget
{
    Q_GADGET
    QML_VALUE_TYPE(renderBudget)
    // Frames per second; undefined when there is no limit.
    Q_PROPERTY(QVariant fps READ fpsValue CONSTANT)

public:
    std::optional<int> fps;

    QVariant fpsValue() const { return fps ? QVariant(*fps) : QVariant(); }

    // The schedule under this budget and an optional cap of the caller's own: the smaller limit
    // wins, raised to at least 1 frame per second; paused when asked or when the budget is 0.
    AnimationSchedule animation(std::optional<int> maximum, bool paused) const;
    // For QML: maximum is a number or undefined.
    Q_INVOKABLE AnimationSchedule animation(const QVariant &maximum, bool paused) const;

    friend bool operator==(const RenderBudget &, const RenderBudget &) = default;
};
