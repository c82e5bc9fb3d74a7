import QtQuick
import OrvoOS

// Lyrics whose times were only estimated, as plain scrolling text under a note that they are not
// synced; empty lines keep their height.
Flickable {
    id: untimed

    property var lines: []
    property var writers: []

    readonly property real fontSize: LyricsLook.fontSize(width)

    objectName: "untimedLyrics"
    contentWidth: width
    contentHeight: stack.height + stack.y + height * 0.4
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: stack
        y: untimed.height * 0.35 - 20
        width: untimed.width - 20.5
        spacing: untimed.fontSize * 0.55

        Text {
            objectName: "untimedNote"
            textFormat: Text.PlainText
            width: parent.width
            text: Localization.L("These lyrics aren't synced to the song.")
            wrapMode: Text.Wrap
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: PaneStyle.secondaryColor(true)
        }

        Repeater {
            model: untimed.lines

            Text {
                required property var modelData
                objectName: "untimedLine"
                width: stack.width
                text: modelData.length > 0 ? modelData : " "
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: untimed.fontSize
                font.bold: true
                color: PaneStyle.primaryColor(true, 0.85)
            }
        }

        Text {
            objectName: "writersFooter"
            visible: untimed.writers.length > 0
            width: stack.width
            topPadding: untimed.fontSize * 0.2
            text: LyricsLook.writersLine(Localization.L("Written by:"), untimed.writers, Localization.code)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: untimed.fontSize * 0.6
            color: PaneStyle.primaryColor(true, 0.55)
        }
    }
}
