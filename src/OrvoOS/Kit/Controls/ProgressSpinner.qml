import QtQuick
import OrvoOS

// The small indeterminate spinner: eight spokes fading round. The wheel steps a spoke at a time,
// ten steps to the turn a second, so it redraws ten times a second rather than at the display's
// rate, fewer within a lower render budget, and not at all while hidden or in a hidden window.
Item {
    id: spinner

    property color color: "black"
    property int step: 0
    property renderBudget unlimitedBudget

    implicitWidth: 16
    implicitHeight: 16

    FrameTicker {
        objectName: "spinnerTicker"
        budget: spinner.WindowEnvironment.renderBudget !== undefined ? spinner.WindowEnvironment.renderBudget
                                                                      : spinner.unlimitedBudget
        maximum: 10
        pausedByCaller: !spinner.visible
        onTick: spinner.step = (spinner.step + 1) % 8
    }

    Item {
        id: wheel
        objectName: "spinnerWheel"
        anchors.fill: parent
        rotation: spinner.step * 45

        Repeater {
            model: 8
            Rectangle {
                required property int index
                x: (spinner.width - width) / 2
                y: 0
                width: 2
                height: spinner.height * 0.3
                radius: 1
                antialiasing: true
                color: spinner.color
                opacity: 0.25 + 0.75 * index / 7
                transform: Rotation {
                    origin.x: 1
                    origin.y: spinner.height / 2
                    angle: index * 45
                }
            }
        }
    }
}
