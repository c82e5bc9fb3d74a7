import QtQuick
import OrvoOS

// One song of a library list: its position in a numbered list (else its cover), title, artist
// (with the album in lists without numbers), the bars while it is the player's song, and its
// length. The row only draws; the list owns clicks and the selection.
Item {
    id: songRow

    // The row's map: id, title, subtitle, artwork, length, number (0 without one).
    property var row: ({})
    property bool selected: false
    readonly property bool numbered: row.number > 0
    readonly property bool current: MusicPlayer.currentTrackId !== "" && MusicPlayer.currentTrackId === row.id
    readonly property bool dark: KitAppearance.dark
    readonly property color accent: ControlLook.accent(dark)

    implicitHeight: numbered ? 44 : 54.5

    Rectangle {
        objectName: "songRowSelection"
        anchors.fill: parent
        radius: 6
        color: songRow.selected ? Qt.rgba(songRow.accent.r, songRow.accent.g, songRow.accent.b, 0.16) : "transparent"
    }

    Item {
        id: leading

        x: 8.5
        width: songRow.numbered ? 18 : 37.5
        height: songRow.numbered ? 18 : 37.5
        anchors.verticalCenter: parent.verticalCenter

        MonospacedDigitsText {
            objectName: "songRowNumber"
            anchors.centerIn: parent
            visible: songRow.numbered && !songRow.current
            text: songRow.numbered ? String(songRow.row.number) : ""
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(songRow.dark)
        }

        Loader {
            anchors.centerIn: parent
            active: songRow.numbered && songRow.current
            sourceComponent: EqualizerBars {
                color: songRow.accent
                isAnimating: MusicPlayer.isPlaying
            }
        }

        Loader {
            anchors.fill: parent
            active: !songRow.numbered
            sourceComponent: Artwork {
                track: songRow.row
                radius: 5.5
            }
        }
    }

    Column {
        x: leading.x + leading.width + 10
        width: trailing.x - x - 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "songRowTitle"
            width: parent.width
            text: songRow.row.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(songRow.dark, 1)
        }

        Text {
            width: parent.width
            text: songRow.row.subtitle || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(songRow.dark)
        }
    }

    Row {
        id: trailing

        x: songRow.width - 8.5 - width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: !songRow.numbered && songRow.current
            visible: active
            sourceComponent: EqualizerBars {
                color: songRow.accent
                isAnimating: MusicPlayer.isPlaying
            }
        }

        MonospacedDigitsText {
            objectName: "songRowLength"
            anchors.verticalCenter: parent.verticalCenter
            visible: songRow.row.length > 0
            text: visible ? PlaybackTime.format(songRow.row.length) : ""
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(songRow.dark)
        }
    }
}
