import QtQuick
import OrvoOS

// The tiling panel's last row: a symbol and a title, white on the accent while hovered.
Item {
    id: row

    property string title
    property string icon
    signal clicked()

    readonly property color primary: PaneStyle.primaryColor(SystemState.preferences.isDark, 1)
    readonly property color foreground: mouse.containsMouse ? "white" : primary

    implicitWidth: content.implicitWidth + 12
    implicitHeight: content.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: mouse.containsMouse ? ControlLook.accent(SystemState.preferences.isDark) : "transparent"
    }

    Row {
        id: content
        x: 6
        y: 4
        spacing: 7

        Item {
            width: 15.5
            height: label.implicitHeight
            Symbol {
                anchors.centerIn: parent
                name: row.icon
                size: 10
                color: row.foreground
            }
        }
        Text {
            id: label
            text: Localization.L(row.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: row.foreground
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.clicked()
    }
}
