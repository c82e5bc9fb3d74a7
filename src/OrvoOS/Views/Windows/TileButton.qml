import QtQuick
import OrvoOS

// One layout of the tiling panel: its icon, highlighted with the accent while hovered.
Item {
    id: button

    property string layout
    signal clicked()

    implicitWidth: 29 + 12
    implicitHeight: 20.5 + 12

    readonly property color accent: ControlLook.accent(SystemState.preferences.isDark)

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: mouse.containsMouse ? Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.18) : "transparent"
    }

    TileIcon {
        anchors.centerIn: parent
        width: 29
        height: 20.5
        layout: button.layout
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
