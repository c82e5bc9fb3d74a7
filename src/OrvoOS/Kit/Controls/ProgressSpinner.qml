import QtQuick
import OrvoOS

// The small indeterminate spinner of the Wi-Fi list: eight spokes fading round. It turns only
// while shown.
Item {
    id: spinner

    property color color: "black"

    implicitWidth: 16
    implicitHeight: 16

    Item {
        id: wheel
        anchors.fill: parent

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

        RotationAnimator on rotation {
            running: spinner.visible
            from: 0
            to: 360
            duration: 800
            loops: Animation.Infinite
        }
    }
}
