import QtQuick
import OrvoOS

// One selectable sidebar row: icon (symbol or dot), title, highlight when selected.
Item {
    id: row

    property var item
    property bool selected: false
    property bool windowActive: true
    property SidebarPalette colors
    property url dropFolder

    signal clicked()
    signal filesDropped(var urls, url folder)

    readonly property color labelColor: selected && windowActive ? "white" : colors.primary
    readonly property color symbolColor: !windowActive ? colors.inactiveSymbol
                                                       : selected ? "white" : colors.accent

    implicitHeight: label.implicitHeight + 8
    height: implicitHeight

    // The whole row is the button, and a press dims it in place.
    PressableStyle {
        width: parent.width
        height: parent.height
        onClicked: row.clicked()

        Rectangle {
            objectName: "sidebarSelection"
            anchors.fill: parent
            radius: 5
            visible: row.selected
            color: row.windowActive ? row.colors.accent : row.colors.inactiveSelection
            border.width: dropArea.containsDrag ? 2 : 0
            border.color: row.colors.accent
        }

        Rectangle {
            anchors.fill: parent
            radius: 5
            visible: dropArea.containsDrag && !row.selected
            color: Qt.rgba(row.colors.accent.r, row.colors.accent.g, row.colors.accent.b, 0.2)
        }

        Row {
            id: label

            x: 7
            y: 4
            width: parent.width - 14
            spacing: 7.5

            Item {
                width: 15.5
                height: Math.max(title.height, 11)
                anchors.verticalCenter: parent.verticalCenter

                Rectangle {
                    objectName: "sidebarDot"
                    anchors.centerIn: parent
                    visible: row.item.hasDot
                    width: 9.5
                    height: 9.5
                    radius: 4.75
                    color: row.item.dot
                    border.width: 1
                    border.color: row.selected ? Qt.rgba(1, 1, 1, 0.8) : "transparent"
                }

                Symbol {
                    objectName: "sidebarRowSymbol"
                    anchors.centerIn: parent
                    visible: !row.item.hasDot
                    name: row.item.symbol
                    size: 11
                    color: row.symbolColor
                }
            }

            Text {
                id: title

                objectName: "sidebarRowTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 15.5 - 7.5
                text: Localization.L(row.item.title)
                wrapMode: Text.Wrap
                font.pointSize: row.colors.points(11)
                font.weight: row.selected ? Font.Medium : Font.Normal
                color: row.labelColor
            }
        }
    }

    DropArea {
        id: dropArea

        anchors.fill: parent
        enabled: row.dropFolder.toString() !== ""
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            row.filesDropped(drop.urls, row.dropFolder)
            drop.acceptProposedAction()
        }
    }
}
