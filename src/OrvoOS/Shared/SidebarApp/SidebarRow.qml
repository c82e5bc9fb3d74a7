import QtQuick
import OrvoOS

// One selectable sidebar row: icon (symbol or dot), title, highlight when selected. A row with a
// drop folder is a folder drop target for it (FolderDropTarget): it takes dropped files, lights up
// while a drag of files is over it and, resting there, spring-loads the folder in Files.
Item {
    id: row

    property var item
    property bool selected: false
    property bool windowActive: true
    property SidebarPalette colors
    property url dropFolder

    signal clicked()

    readonly property bool dropLit: dropTarget.lit

    readonly property color labelColor: selected && windowActive ? "white" : colors.primary
    readonly property color symbolColor: !windowActive ? colors.inactiveSymbol
                                                       : selected ? "white" : colors.accent

    implicitHeight: label.implicitHeight + 8
    height: implicitHeight

    FolderDropTarget {
        id: dropTarget

        anchors.fill: parent
        folder: row.dropFolder
        cornerRadius: 5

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
            }

            Row {
                id: label

                x: 7
                y: 4
                // From the row itself: the fills between follow the row only once it is complete,
                // and the title would be laid out again at each width on the way.
                width: row.width - 14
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
                    text: row.item.verbatim ? row.item.title : Localization.L(row.item.title)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: row.colors.points(11)
                    font.weight: row.selected ? Font.Medium : Font.Normal
                    color: row.labelColor
                }
            }
        }
    }
}
