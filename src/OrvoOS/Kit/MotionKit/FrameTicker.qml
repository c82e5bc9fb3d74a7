import QtQuick
import OrvoOS

// Drives continuous motion within a render budget: ticks at most as often as the budget (and the
// caller's own maximum) allows, and stops altogether when the budget is 0 (hidden or minimised
// windows) or the caller pauses it. At the display's rate it ticks once a frame; under a slower
// limit a timer paces it, so that the window draws only the frames in which something moves (a
// frame animation would make it draw every frame). Tickers of the same pace share one timer, so a
// window with several draws them in the same frames.
QtObject {
    id: ticker

    // The window's render budget (WindowEnvironment.renderBudget); undefined for no limit.
    property var budget: undefined
    property renderBudget unlimited
    // Frames per second the caller wants at most; undefined for no cap of its own.
    property var maximum: undefined
    property bool pausedByCaller: false
    readonly property animationSchedule schedule: (budget !== undefined ? budget : unlimited).animation(maximum, pausedByCaller)
    readonly property bool running: !schedule.paused

    // Seconds since the previous tick.
    signal tick(real elapsed)

    // A millisecond of slack keeps a limit equal to the display's rate on the frames.
    readonly property bool _paced: schedule.intervalMs > 1000 / 60 + 1

    readonly property FrameAnimation _frames: FrameAnimation {
        running: ticker.running && !ticker._paced
        onTriggered: ticker.tick(frameTime)
    }

    readonly property PaceTimer _timer: PaceTimer {
        property real last: 0

        interval: ticker.schedule.intervalMs
        running: ticker.running && ticker._paced
        onRunningChanged: last = 0
        onTriggered: {
            const now = Date.now()
            // The first tick, or a clock set back, counts as one interval.
            const elapsed = last > 0 && now > last ? Math.min(now - last, 1000) : interval
            last = now
            ticker.tick(elapsed / 1000)
        }
    }
}
