import QtQuick
import OrvoOS

// The capsule behind header and toolbar controls; it adds no padding of its own.
Item {
    id: root

    property bool dark: false

    Rectangle {
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: Materials.fill(Materials.UltraThin, root.dark)
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: Materials.controlBackground(root.dark)
        opacity: 0.92
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: "transparent"
        border.width: 0.5
        border.color: Materials.primary(root.dark, 0.07)
    }
}
