import QtQuick
import OrvoOS

// The now-playing dropdown: the loaded song's card, with its cover and titles, level bars, a seek
// bar with times and the transport buttons. A click on the cover or titles opens Music on Now
// Playing and closes the menu; the buttons and the seek bar act on the player and leave it open.
MenuPanel {
    id: panel

    property MenuBarModel menus
    property color primary: "black"

    readonly property var track: MusicPlayer.current
    readonly property string key: track.artwork ? track.artwork : "album-placeholder"
    readonly property color secondary: PaneStyle.secondaryColor(SystemState.preferences.isDark)

    cornerRadius: 22
    // The card is 280 points wide inside the panel's 4-point margins.
    width: 288

    // One equal share of the transport row.
    component Slot: Item {
        width: parent ? parent.width / 3 : 0
        height: 44
    }

    function openMusic() {
        SystemState.pages.musicPage = "nowPlaying"
        SystemState.windows.open("music")
        panel.menus.close()
    }

    Column {
        objectName: "nowPlayingCard"
        width: parent.width
        topPadding: 14
        bottomPadding: 4

        Item {
            objectName: "nowPlayingHeader"
            x: 12
            width: parent.width - 24
            height: 40

            RoundedCover {
                id: cover
                width: 40
                height: 40
                radius: 10
                artwork: panel.key
            }
            Column {
                x: cover.width + 10
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - bars.width - 10
                spacing: 1
                ScrollingTitle {
                    objectName: "cardTitle"
                    width: parent.width
                    text: panel.track.title ? panel.track.title : ""
                    size: 14
                    color: panel.primary
                }
                ScrollingTitle {
                    objectName: "cardArtist"
                    width: parent.width
                    text: panel.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist")
                                                                   : (panel.track.artist ? panel.track.artist : "")
                    size: 12
                    color: panel.secondary
                }
            }
            MusicBars {
                id: bars
                objectName: "cardBars"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                color: ArtworkTint.revision >= 0 ? ArtworkTint.tint(panel.key) : "white"
                playing: MusicPlayer.isPlaying
                loudness: () => MusicLevels.loudness()
            }
            MouseArea {
                anchors.fill: parent
                onClicked: panel.openMusic()
            }
        }

        Item { width: 1; height: 12 }

        MusicPlaybackScrubber {
            objectName: "cardScrubber"
            x: 12
            width: parent.width - 24
            player: MusicPlayer
            showsTimes: true
            compact: false
            untimedTrackHeight: 3
        }

        Row {
            id: transport
            objectName: "cardTransport"
            readonly property real rowWidth: Math.min(208, parent.width - 24)
            x: (parent.width - rowWidth) / 2
            width: rowWidth

            Slot {
                TransportButton {
                    objectName: "cardPrevious"
                    anchors.centerIn: parent
                    touchSized: true
                    symbol: "backward.fill"
                    symbolSize: 21
                    onClicked: MusicPlayer.previous()
                }
            }
            Slot {
                TransportButton {
                    objectName: "cardPlay"
                    anchors.centerIn: parent
                    touchSized: true
                    symbol: MusicPlayer.isPlaying ? "pause.fill" : "play.fill"
                    symbolSize: 27
                    onClicked: MusicPlayer.togglePlay()
                }
            }
            Slot {
                TransportButton {
                    objectName: "cardNext"
                    anchors.centerIn: parent
                    touchSized: true
                    symbol: "forward.fill"
                    symbolSize: 21
                    onClicked: MusicPlayer.next()
                }
            }
        }
    }
}
