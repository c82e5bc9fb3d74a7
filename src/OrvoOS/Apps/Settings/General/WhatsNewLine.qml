import QtQuick
import OrvoOS

// One line of the Software Update pane's What's New card, led by a dot in the accent colour.
// `line` is a localisation key.
Row {
    id: whatsNewLine

    property string line

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    spacing: 8

    Rectangle {
        y: 5
        width: 5
        height: 5
        radius: 2.5
        color: ControlLook.accent(whatsNewLine.dark)
    }

    Text {
        width: whatsNewLine.width - 13
        text: Localization.L(whatsNewLine.line)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pointSize: 11 * 0.75
        color: PaneStyle.primaryColor(whatsNewLine.dark, 0.85)
    }
}
