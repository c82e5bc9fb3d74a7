import QtQuick
import OrvoOS

// Quick Look: one file's content in a panel over a dimmed backdrop that closes it when clicked.
// A file the Text Editor reads can be opened there from the panel's header.
Item {
    id: root

    property var item
    readonly property bool dark: SystemState.preferences.isDark
    readonly property string form: peek.form

    signal close()

    Rectangle {
        objectName: "previewBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        objectName: "previewPanel"
        anchors.centerIn: parent
        width: 442
        height: 323

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 11
            shadowOpacity: 0.3
            shadowRadius: 20.5
            shadowY: 10
        }

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 11
            isDark: root.dark
        }

        // Clicks inside the panel stay there.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Column {
            anchors.fill: parent

            Item {
                id: header

                width: parent.width
                height: 20 + Math.max(closeButton.height, openButton.visible ? openButton.height : 0, 15.5)

                Row {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 20
                    spacing: 8

                    FileIconItem {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15.5
                        height: 15.5
                        url: root.item ? root.item.url : ""
                    }

                    Text {
                        objectName: "previewName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 15.5 - closeButton.width - (openButton.visible ? openButton.width + 8 : 0) - 24
                        textFormat: Text.PlainText
                        // Names are shown as they are; a standard folder is named in the system's language.
                        text: root.item ? (root.item.url.toString().startsWith("file:")
                                           ? FilesModel.displayName(root.item.url) : root.item.name) : ""
                        elide: Text.ElideMiddle
                        font.pointSize: 11 * 0.75
                        font.weight: Font.DemiBold
                        color: PaneStyle.primaryColor(root.dark, 1)
                    }

                    FormButtonBody {
                        id: openButton

                        objectName: "previewOpenInEditor"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.item ? FileOperations.isTextDocument(root.item.url) : false
                        title: "Open with Text Editor"
                        onClicked: {
                            const url = root.item.url
                            root.close()
                            FileOperations.openInTextEditor(url)
                        }
                    }

                    PanelCloseButton {
                        id: closeButton
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: root.close()
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: PaneStyle.primaryColor(root.dark, 0.1)
            }

            FilePeek {
                id: peek
                width: parent.width
                height: parent.height - header.height - 1
                item: root.item
            }
        }
    }
}
