import QtQuick
import OrvoOS

// The Trash, size × size: full or empty, with the lid tipped while something can be dropped on it.
Item {
    id: root

    property bool full: false
    property bool lidOpen: false
    property real size: 64
    property size iconParallax: Qt.size(0, 0)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Item {
        anchors.fill: parent
        transform: [
            Rotation {
                origin.x: root.size / 2
                origin.y: root.size
                angle: root.lidOpen ? -6 : 0
                // A short overshoot, as a lightly damped spring would give.
                Behavior on angle { NumberAnimation { duration: 380; easing.type: Easing.OutBack } }
            },
            Rotation {
                origin.x: root.size / 2
                origin.y: root.size / 2
                axis { x: 0; y: 1; z: 0 }
                angle: root.iconParallax.width * 8
            },
            Translate {
                x: root.size * root.iconParallax.width * 0.03
                y: root.size * root.iconParallax.height * 0.04
            }
        ]

        Repeater {
            model: [false, true]
            Image {
                required property bool modelData
                anchors.fill: parent
                source: AppIcons.trashSource(modelData)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                opacity: root.full === modelData ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
            }
        }
    }
}
