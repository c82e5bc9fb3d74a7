import QtQuick
import OrvoOS

// A title and a value on one line; the title is a localisation key, the value is shown as given
// and can be selected.
Item {
    id: row

    property string title
    property string value

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    implicitWidth: 12 + titleText.implicitWidth + 10 + valueText.implicitWidth + 12
    implicitHeight: 8 + Math.max(titleText.implicitHeight, valueText.implicitHeight) + 8

    Text {
        id: titleText

        objectName: "infoRowTitle"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: Localization.L(row.title)
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: PaneStyle.primaryColor(row.dark, 1)
    }

    TextEdit {
        id: valueText
        TextItemEditing.enabled: true

        objectName: "infoRowValue"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - 12 - titleText.implicitWidth - 10 - 12)
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        horizontalAlignment: TextEdit.AlignRight
        wrapMode: TextEdit.Wrap
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(row.dark)
        selectionColor: ControlLook.accent(row.dark)
    }
}
