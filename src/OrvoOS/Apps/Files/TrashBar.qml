import QtQuick
import OrvoOS

// The strip above the private Trash's listing: what the Trash is for and the button that empties it.
Rectangle {
    id: bar

    property SidebarPalette colors

    implicitHeight: Math.max(note.implicitHeight, emptyButton.implicitHeight) + 12
    color: Qt.rgba(colors.primary.r, colors.primary.g, colors.primary.b, 0.04)

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "trash"
            size: 11
            color: bar.colors.secondary
        }

        Text {
            id: note

            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L("Items in OrvoOS's Trash can be put back, or deleted for good.")
            textFormat: Text.PlainText
            font.pointSize: bar.colors.points(10)
            color: bar.colors.secondary
        }
    }

    FilesFormButton {
        id: emptyButton

        objectName: "filesEmptyTrashButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        title: "Empty Trash…"
        colors: bar.colors
        // What the Trash holds, not what a search shows of it.
        enabled: FilesModel.itemCount > 0
        onClicked: FileOperations.requestEmptyTrash()
    }
}
