import QtQuick
import OrvoOS

// This month: its name in red capitals over the compact calendar with today marked. Days do not
// react to clicks.
WidgetCard {
    id: root

    property WidgetFormats formats

    objectName: "monthWidget"
    width: 126
    height: 126

    Column {
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 3

        Text {
            objectName: "monthName"
            leftPadding: 2
            text: root.formats ? root.formats.texts.monthName(SystemState.preferences.now).toLocaleUpperCase() : ""
            textFormat: Text.PlainText
            font.pointSize: 8.5 * 0.75
            font.weight: Font.Bold
            color: "#ff3b30"
        }
        MiniMonth {
            // Cells 14.5 points square.
            width: 7 * 14.5
            month: SystemState.preferences.now
            compact: true
        }
    }
}
