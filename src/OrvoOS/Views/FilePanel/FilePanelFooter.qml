import QtQuick
import OrvoOS

// The panel's footer: New Folder, the request's title (a space that moves the window), Cancel and
// the default button, which is disabled while there is nothing to deliver.
Item {
    id: footer

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent

    implicitHeight: 46

    Row {
        x: 13.5
        width: parent.width - 27
        height: parent.height
        spacing: 8

        FilePanelButton {
            id: newFolder
            objectName: "filePanelNewFolder"
            anchors.verticalCenter: parent.verticalCenter
            text: "New Folder"
            colors: footer.colors
            onClicked: footer.panel.createFolder()
        }

        Item {
            width: parent.width - newFolder.width - cancel.width - confirm.width - 3 * parent.spacing
            height: parent.height

            PanelDragArea {
                anchors.fill: parent
            }

            Text {
                objectName: "filePanelTitle"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: footer.panel ? Localization.L(footer.panel.title) : ""
                textFormat: Text.PlainText
                // The footer is tall enough for two lines, which a long title in some languages needs.
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pointSize: 9.5 * 0.75
                color: footer.colors.secondary
            }
        }

        FilePanelButton {
            id: cancel
            objectName: "filePanelCancel"
            anchors.verticalCenter: parent.verticalCenter
            text: "Cancel"
            colors: footer.colors
            onClicked: footer.panel.cancel()
        }

        FilePanelButton {
            id: confirm
            objectName: "filePanelDefault"
            anchors.verticalCenter: parent.verticalCenter
            text: footer.panel ? footer.panel.prompt : ""
            prominent: true
            enabled: !!footer.panel && footer.panel.canFinish
            colors: footer.colors
            accent: footer.accent
            onClicked: footer.panel.accept()
        }
    }
}
