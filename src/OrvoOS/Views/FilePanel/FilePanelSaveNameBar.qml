import QtQuick
import OrvoOS

// The name to save under, above everything else in mode save. Return in the field does what the
// default button does.
Item {
    id: bar

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent

    implicitHeight: 40

    Row {
        anchors.centerIn: parent
        spacing: 8.5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L("Save As:")
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: bar.colors.primary
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 255
            height: 22
            radius: 5
            antialiasing: true
            color: Materials.controlBackground(bar.colors.dark)
            border.width: field.editing ? 2 : 1
            border.color: field.editing ? Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.6)
                                        : PaneStyle.primaryColor(bar.colors.dark, 0.18)

            OrvoTextField {
                id: field
                objectName: "filePanelSaveName"
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                prompt: "Name"
                text: bar.panel ? bar.panel.saveName : ""
                focused: !!bar.panel && bar.panel.saveNameFocused
                font.pixelSize: 11
                clearsOnEscape: false
                onEdited: text => bar.panel.saveName = text
                onFocusedEdited: focused => bar.panel.saveNameFocused = focused
                onSubmitted: bar.panel.accept()
            }
        }
    }
}
