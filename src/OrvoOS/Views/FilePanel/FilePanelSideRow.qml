import QtQuick
import OrvoOS

// One sidebar row of the file panel: a place or a disk. Its title is a folder's or a disk's name,
// shown as it is. The whole row opens its folder; the row of the shown folder is highlighted.
Item {
    id: row

    property string title
    property string symbol
    property url folder
    property bool selected: false
    property SidebarPalette colors
    property color accent: colors.accent

    signal clicked()

    implicitHeight: label.implicitHeight + 8

    Rectangle {
        objectName: "filePanelSideSelection"
        anchors.fill: parent
        radius: 5
        antialiasing: true
        visible: row.selected
        color: PaneStyle.primaryColor(row.colors.dark, 0.12)
    }

    Row {
        id: label
        x: 7
        y: 4
        width: parent.width - 14
        spacing: 7

        Item {
            width: 15.5
            height: title.implicitHeight
            Symbol {
                anchors.centerIn: parent
                name: row.symbol
                size: 11
                color: row.accent
            }
        }

        Text {
            id: title
            objectName: "filePanelSideTitle"
            width: parent.width - 15.5 - 7
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            color: row.colors.primary
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
