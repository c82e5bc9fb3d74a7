import QtQuick
import OrvoOS

// The wordmark: "Orvo" bold and "OS" regular, side by side, never wrapped. It takes the colour
// its container gives it.
Row {
    id: root

    property real size: 20
    property color color: "white"

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Localization.L("Orvo")
        textFormat: Text.PlainText
        color: root.color
        font.pixelSize: root.size
        font.bold: true
        font.letterSpacing: -0.02 * root.size
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Localization.L("OS")
        textFormat: Text.PlainText
        color: root.color
        font.pixelSize: root.size
        font.letterSpacing: -0.02 * root.size
    }
}
