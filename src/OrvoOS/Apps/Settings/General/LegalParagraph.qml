import QtQuick
import OrvoOS

// A paragraph of Legal (a localisation key), wrapping across the pane.
Text {
    property real size: 10.5

    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pointSize: size * 0.75
    color: PaneStyle.primaryColor(SystemState.preferences.isDark, 1)
}
