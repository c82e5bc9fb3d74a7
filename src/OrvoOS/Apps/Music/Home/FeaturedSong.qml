import QtQuick
import OrvoOS

// The card that puts one song forward on Home: its cover, titles and sound quality, its progress
// while loaded, and the buttons to play it and to open Now Playing.
Item {
    id: card

    // A song map (id, title, artist, album, artwork).
    property var track: ({})
    property QtObject player: MusicPlayer
    property QtObject home: MusicHomeState
    readonly property bool loaded: home.loaded
    readonly property bool playing: loaded && player.isPlaying
    readonly property bool dark: KitAppearance.dark

    implicitHeight: Math.max(cover.height, texts.height) + 27

    CardBackground {
        anchors.fill: parent
        cornerRadius: 11
        isDark: card.dark
    }

    HoverLift {
        id: cover

        x: 13.5
        anchors.verticalCenter: parent.verticalCenter
        width: 127.5
        height: 127.5
        hoverScale: 1.04
        rise: 3
        cornerRadius: 8

        Artwork {
            objectName: "featuredArtwork"
            anchors.fill: parent
            track: card.track
            radius: 8
        }
    }

    Column {
        id: texts

        x: cover.x + cover.width + 17
        anchors.verticalCenter: parent.verticalCenter
        width: card.width - x - 13.5
        spacing: 5

        Text {
            objectName: "featuredKicker"
            text: card.loaded ? Localization.L("Now Playing") : Localization.L("FEATURED")
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            font.bold: true
            color: PaneStyle.secondaryColor(card.dark)
        }

        ScrollingTitle {
            objectName: "featuredTitle"
            width: parent.width
            text: card.track.title || ""
            size: 22
            weight: Font.Bold
            color: PaneStyle.primaryColor(card.dark, 1)
        }

        ScrollingTitle {
            objectName: "featuredSubtitle"
            width: parent.width
            text: (card.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist") : (card.track.artist || ""))
                  + " · " + (card.track.album || "")
            size: 11
            color: PaneStyle.secondaryColor(card.dark)
        }

        Text {
            objectName: "featuredQuality"
            text: card.home.qualityLine
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            font.weight: Font.DemiBold
            color: PaneStyle.secondaryColor(card.dark)
        }

        MusicPlaybackProgress {
            objectName: "featuredProgress"
            visible: card.loaded
            width: Math.min(180, parent.width)
            trackHeight: 3
            player: card.player
        }

        Item {
            width: parent.width
            height: buttons.height + 5

            Row {
                id: buttons

                y: 5
                spacing: 8.5

                PillButton {
                    objectName: "featuredPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    title: card.playing ? "Pause" : "Play"
                    prominent: true
                    onClicked: card.home.playOrPause()
                }

                PillButton {
                    objectName: "featuredNowPlaying"
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Now Playing"
                    onClicked: {
                        card.home.startIfIdle()
                        SystemState.pages.musicPage = "nowPlaying"
                    }
                }

                EqualizerBars {
                    objectName: "featuredBars"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.playing
                    isAnimating: card.playing
                    color: ControlLook.accent(card.dark)
                }
            }
        }
    }
}
