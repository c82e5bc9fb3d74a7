import QtQuick
import OrvoOS

// The top of an album's page: the large cover, the title, the artist as a link to the artist's
// page, the line of details and the Play and Shuffle buttons.
Item {
    id: header

    // The page's album map: id, name, artist, details, cover.
    property var album: ({})
    readonly property bool dark: KitAppearance.dark

    signal openArtist()
    signal play(bool shuffle)

    implicitHeight: 200 + 4

    RestingShadow {
        x: cover.x
        y: cover.y
        width: cover.width
        height: cover.height
        cornerRadius: 10
        shadowOpacity: 0.2
        shadowRadius: 14
        shadowY: 6
    }

    Artwork {
        id: cover

        width: 200
        height: 200
        track: header.album.cover || null
        radius: 10
    }

    Column {
        x: cover.width + 22
        y: 14
        width: header.width - x
        height: 200 - 14
        spacing: 6

        Text {
            id: title

            objectName: "albumTitle"
            width: parent.width
            text: header.album.name || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.pixelSize: 26
            font.bold: true
            color: PaneStyle.primaryColor(header.dark, 1)
        }

        Text {
            id: artistLink

            objectName: "albumArtistLink"
            width: Math.min(implicitWidth, parent.width)
            text: header.album.artist || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 16
            font.weight: Font.Medium
            color: ControlLook.accent(header.dark)

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: header.openArtist()
            }
        }

        Text {
            objectName: "albumDetails"
            width: parent.width
            text: header.album.details || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(header.dark)
        }
    }

    Row {
        x: cover.width + 22
        y: 200 - height
        spacing: 8.5

        PillButton {
            objectName: "albumPlay"
            title: "Play"
            prominent: true
            onClicked: header.play(false)
        }

        PillButton {
            objectName: "albumShuffle"
            title: "Shuffle"
            onClicked: header.play(true)
        }
    }
}
