import QtQuick
import OrvoOS

// One label and value line of the details panel; the value can be selected and copied.
Row {
    id: row

    property string label
    property string value

    spacing: 10

    Text {
        width: 90
        text: row.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pointSize: 11 * 0.75
        color: PaneStyle.secondaryColor(true)
    }

    TextEdit {
        TextItemEditing.enabled: true
        objectName: "songInfoValue"
        width: row.width - 100
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.pointSize: 11 * 0.75
        font.weight: Font.Medium
        color: "white"
    }
}
