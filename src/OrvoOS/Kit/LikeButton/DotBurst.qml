import QtQuick
import OrvoOS

// Eight dots thrown outwards from the heart once, shrinking and fading as they go; `done`
// follows the end of the flight.
Item {
    id: burst

    property color color
    property real radius: 10
    // 0 gathered, 1 spread.
    property real progress

    signal done()

    width: 0
    height: 0
    opacity: 1 - progress
    enabled: false

    Repeater {
        model: 8

        Rectangle {
            required property int index
            readonly property point gathered: LikeToggle.dotOffset(index, burst.radius, false)
            readonly property point spread: LikeToggle.dotOffset(index, burst.radius, true)

            width: 3.5
            height: 3.5
            radius: 1.75
            color: burst.color
            x: gathered.x + (spread.x - gathered.x) * burst.progress - width / 2
            y: gathered.y + (spread.y - gathered.y) * burst.progress - height / 2
            scale: 1 - 0.7 * burst.progress
        }
    }

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: 450
        easing.type: Easing.OutQuad
        onFinished: burst.done()
    }
}
