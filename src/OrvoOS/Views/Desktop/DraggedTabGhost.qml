import QtQuick
import OrvoOS

// The label under the pointer while a tab is dragged outside its strip, drawn by the desktop over
// the windows. It takes no pointer input.
Item {
    id: root

    readonly property bool shown: SystemState.pages.hasDraggedTab
    readonly property bool dark: SystemState.preferences.isDark
    readonly property point point: SystemState.pages.draggedTabPoint
    // The last title stays while the label fades out.
    property string title

    enabled: false
    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Connections {
        target: SystemState.pages
        function onDraggedTabChanged() {
            if (SystemState.pages.hasDraggedTab)
                root.title = SystemState.pages.draggedTabTitle
        }
    }

    RestingShadow {
        anchors.fill: label
        cornerRadius: label.radius
        shadowOpacity: 0.22
        shadowRadius: 4.8
        shadowY: 4
    }

    Rectangle {
        id: label
        objectName: "draggedTabGhost"
        width: 170
        height: 25.5
        x: root.point.x - width / 2
        y: root.point.y - height / 2
        radius: 6
        antialiasing: true
        color: Materials.controlBackground(root.dark)
        border.width: 0.5
        border.color: Materials.primary(root.dark, 0.1)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            width: parent.width - 20
            spacing: 5

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "globe"
                size: 9.5
                color: PaneStyle.secondaryColor(root.dark)
            }
            Text {
                objectName: "draggedTabTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 9.5 - parent.spacing
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Materials.primary(root.dark)
            }
        }
    }
}
