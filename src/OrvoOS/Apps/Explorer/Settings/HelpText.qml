import QtQuick
import OrvoOS

// A help line under a form's control, wrapped onto as many lines as it needs.
FormRow {
    id: help

    property string text: ""

    Text {
        width: 255
        text: Localization.L(help.text)
        textFormat: Text.PlainText
        font.pointSize: 9.5 * 0.75
        color: PaneStyle.secondaryColor(help.dark)
        wrapMode: Text.WordWrap
    }
}
