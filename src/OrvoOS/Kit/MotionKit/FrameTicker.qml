import QtQuick
import OrvoOS

// Drives continuous motion within a render budget: ticks at most as often as the budget (and the
// caller's own maximum) allows, and stops altogether when the budget is 0 (hidden or minimised
// windows) or the caller pauses it.
FrameAnimation {
    id: ticker

    // The window's render budget (WindowEnvironment.renderBudget); undefined for no limit.
    property var budget: undefined
    property renderBudget unlimited
    // Frames per second the caller wants at most; undefined for no cap of its own.
    property var maximum: undefined
    property bool pausedByCaller: false
    readonly property animationSchedule schedule: (budget !== undefined ? budget : unlimited).animation(maximum, pausedByCaller)

    // Seconds since the previous tick.
    signal tick(real elapsed)

    property real _pending: 0

    running: !schedule.paused
    onRunningChanged: _pending = 0
    onTriggered: {
        _pending += frameTime
        // A millisecond of slack keeps a budget equal to the display's rate from skipping frames.
        if (_pending * 1000 + 1 < schedule.intervalMs)
            return
        const elapsed = _pending
        _pending = 0
        ticker.tick(elapsed)
    }
}
