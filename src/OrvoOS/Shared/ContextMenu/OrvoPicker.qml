import QtQuick
import QtQuick.Layouts
import OrvoOS

// A pop-up choice: shows the selection's title and offers every option with a check mark on the
// chosen one. Choosing closes the menu and then reports the option, also the one already chosen.
OrvoMenuButton {
    id: picker

    property var options: []
    property var selection
    // An option's text: a localisation key or plain text.
    property var title: option => String(option)
    signal selected(var option)

    opacity: enabled ? 1 : ControlLook.disabledOpacity

    items: () => chooser.items(options, selection, options.map(option => picker.title(option)))

    PickerMenu {
        id: chooser
        onChosen: option => picker.selected(option)
    }

    Rectangle {
        objectName: "pickerBody"
        width: Math.max(59.5, row.implicitWidth + 17)
        height: Math.max(22, row.implicitHeight)
        radius: 6
        color: Materials.primary(SystemState.preferences.isDark, 0.07)
        border.width: 0.5
        border.color: Materials.primary(SystemState.preferences.isDark, 0.14)
        antialiasing: true

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 8.5
            anchors.rightMargin: 8.5
            spacing: 5

            Text {
                objectName: "pickerTitle"
                text: Localization.L(picker.title(picker.selection))
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Materials.primary(SystemState.preferences.isDark)
                maximumLineCount: 1
                Layout.alignment: Qt.AlignVCenter
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 3.5
                Layout.preferredWidth: 3.5
            }
            Symbol {
                name: "chevron.up.chevron.down"
                size: 7.5
                weight: Font.Bold
                color: PaneStyle.secondaryColor(SystemState.preferences.isDark)
                Layout.alignment: Qt.AlignVCenter
            }
        }
    }
}
