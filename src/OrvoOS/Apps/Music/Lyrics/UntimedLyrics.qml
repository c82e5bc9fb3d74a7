import QtQuick
import OrvoOS

// Lyrics whose times were only estimated, as plain scrolling text under a note that they are not
// synced; empty lines keep their height. Only the lines in sight have items, so a long text shows
// at once.
ListView {
    id: untimed

    property var lines: []
    property var writers: []

    readonly property real fontSize: LyricsLook.fontSize(width)
    readonly property real lineWidth: width - 20.5

    objectName: "untimedLyrics"
    model: lines
    spacing: fontSize * 0.55
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    header: Column {
        width: untimed.lineWidth
        topPadding: Math.max(0, untimed.height * 0.35 - 20)
        bottomPadding: untimed.spacing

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
    }

    delegate: Text {
        required property var modelData
        objectName: "untimedLine"
        width: untimed.lineWidth
        text: modelData.length > 0 ? modelData : " "
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: untimed.fontSize
        font.bold: true
        color: PaneStyle.primaryColor(true, 0.85)
    }

    footer: Column {
        width: untimed.lineWidth
        topPadding: untimed.spacing
        bottomPadding: untimed.height * 0.4

        Text {
            objectName: "writersFooter"
            visible: untimed.writers.length > 0
            width: parent.width
            topPadding: untimed.fontSize * 0.2
            text: LyricsLook.writersLine(Localization.L("Written by:"), untimed.writers, Localization.code)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: untimed.fontSize * 0.6
            color: PaneStyle.primaryColor(true, 0.55)
        }
    }
}
