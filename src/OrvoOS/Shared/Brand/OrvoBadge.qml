import QtQuick
import OrvoOS

// The wordmark on a dark rounded tile with a soft shadow.
Item {
    id: root

    property real size: 100

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    RestingShadow {
        anchors.fill: tile
        cornerRadius: 0.225 * root.size
        shadowOpacity: 0.2
        shadowRadius: 0.6 * (0.08 * root.size + 1)
        shadowY: 0.04 * root.size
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

        // The wordmark in a light gradient, plain white where no shader runs.
        OrvoLogo {
            id: logo
            anchors.centerIn: parent
            size: 0.24 * root.size
        }
        ShaderEffectSource {
            id: shade
            anchors.fill: logo
            visible: false
            sourceItem: Rectangle {
                width: logo.width
                height: logo.height
                gradient: Gradient {
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: Qt.rgba(0.8, 0.8, 0.8, 1) }
                }
            }
        }
        Mask {
            anchors.fill: logo
            source: shade
            maskSource: logo
        }
    }
}
