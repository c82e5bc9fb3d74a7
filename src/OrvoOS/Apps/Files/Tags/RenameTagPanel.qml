import QtQuick
import OrvoOS

// The panel in which a sidebar tag gets a new name, over a dimmed backdrop. It opens with the
// tag's name in the field, ready for typing; Return and Rename confirm, Escape, Cancel and a click
// beside the panel close it without renaming. A name of nothing but spaces is not taken.
Item {
    id: root

    property string tag
    property string name: tag
    readonly property bool dark: SystemState.preferences.isDark

    function done() {
        renamer.done(root.tag, root.name)
    }

    function cancel() {
        FilesView.renamingTag = ""
    }

    TagRename {
        id: renamer
    }

    Rectangle {
        objectName: "renameTagBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.2)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.cancel()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        objectName: "renameTagPanel"
        anchors.centerIn: parent
        width: 255
        height: stack.implicitHeight

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 12.5
            shadowOpacity: 0.3
            shadowRadius: 25.5
            shadowY: 12
        }

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 12.5
            isDark: root.dark
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        PanelEscape {
            onPressed: root.cancel()
        }

        Column {
            id: stack

            width: parent.width
            padding: 15.5
            spacing: 10

            Text {
                text: Localization.L("Rename Tag")
                textFormat: Text.PlainText
                font.pointSize: 12 * 0.75
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(root.dark, 1)
            }

            // The rounded-border field.
            Rectangle {
                width: parent.width - 31
                height: 22
                radius: 5
                color: PaneStyle.primaryColor(root.dark, 0.05)
                border.width: 1
                border.color: field.editing ? ControlLook.accent(root.dark) : PaneStyle.primaryColor(root.dark, 0.15)

                OrvoTextField {
                    id: field

                    objectName: "renameTagField"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    prompt: "Tag name"
                    text: root.name
                    focused: true
                    font.pointSize: 11 * 0.75
                    clearsOnEscape: false
                    onEdited: text => root.name = text
                    onSubmitted: root.done()
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 15.5
                spacing: 8

                FormButtonBody {
                    objectName: "renameTagCancel"
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Cancel"
                    onClicked: root.cancel()
                }

                PillButton {
                    objectName: "renameTagConfirm"
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Rename"
                    prominent: true
                    enabled: renamer.accepts(root.name)
                    onClicked: root.done()
                }
            }
        }
    }
}
