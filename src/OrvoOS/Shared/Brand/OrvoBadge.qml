import QtQuick
import Qt5Compat.GraphicalEffects
import OrvoOS

// The wordmark on a dark rounded tile with a soft shadow.
Item {
    id: root

    property real size: 100

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    DropShadow {
        anchors.fill: tile
        source: tile
        color: Qt.rgba(0, 0, 0, 0.2)
        radius: 0.08 * root.size
        samples: Math.ceil(radius) * 2 + 1
        horizontalOffset: 0
        verticalOffset: 0.04 * root.size
    }

    Item {
        id: tile
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 0.225 * root.size
            antialiasing: true
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.16, 0.16, 0.16, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.04, 0.04, 0.04, 1) }
            }
            border.width: 0.8
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        OrvoLogo {
            id: logo
            anchors.centerIn: parent
            size: 0.24 * root.size
            visible: false
        }
        LinearGradient {
            anchors.fill: logo
            source: logo
            start: Qt.point(0, 0)
            end: Qt.point(0, logo.height)
            gradient: Gradient {
                GradientStop { position: 0; color: "white" }
                GradientStop { position: 1; color: Qt.rgba(0.8, 0.8, 0.8, 1) }
            }
        }
    }
}
