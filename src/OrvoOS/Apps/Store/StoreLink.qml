import QtQuick
import OrvoOS

// A link button of the store's pages: its text, looked up already, in the accent colour.
Text {
    id: link

    signal clicked()

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 12
    color: ControlLook.accent(SystemState.preferences.isDark)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
