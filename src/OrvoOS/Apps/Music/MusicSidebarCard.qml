import QtQuick
import OrvoOS

// The sidebar's card of the loaded song (else the library's first): its cover and titles, which
// open Now Playing when clicked, a seek bar with times and the previous, play and next buttons.
// Without any song it says so on the placeholder cover, and still opens Now Playing.
Item {
    id: card

    property QtObject home: MusicHomeState
    readonly property bool dark: KitAppearance.dark
    readonly property var track: home.featured

    // One equal share of the transport row.
    component Slot: Item {
        width: parent ? parent.width / 3 : 0
        height: 44
    }

    implicitHeight: column.height

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: PaneStyle.primaryColor(card.dark, 0.07)
    }

    Column {
        id: column

        width: card.width
        topPadding: 10
        bottomPadding: 2

        Item {
            objectName: "sidebarCardHeader"
            x: 8
            width: parent.width - 16
            height: 28

            Artwork {
                id: cover

                width: 28
                height: 28
                track: card.home.hasFeatured ? card.track : null
                radius: 7
            }

            Column {
                x: cover.width + 7
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x
                spacing: 1

                ScrollingTitle {
                    objectName: "sidebarCardTitle"
                    width: parent.width
                    text: card.home.hasFeatured ? (card.track.title || "") : Localization.L("Not Playing")
                    size: 12
                    color: PaneStyle.primaryColor(card.dark, 1)
                }

                ScrollingTitle {
                    objectName: "sidebarCardSubtitle"
                    width: parent.width
                    text: !card.home.hasFeatured ? Localization.L("Add music to start")
                        : card.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist") : (card.track.artist || "")
                    size: 10
                    color: PaneStyle.secondaryColor(card.dark)
                }
            }

            TapHandler {
                onTapped: SystemState.pages.musicPage = "nowPlaying"
            }
        }

        Item { width: 1; height: 8; visible: card.home.hasFeatured }

        // The seek bar and the buttons, made only while there is a song for them.
        Loader {
            width: parent.width
            active: card.home.hasFeatured
            sourceComponent: Column {
                MusicPlaybackScrubber {
                    objectName: "sidebarCardScrubber"
                    x: 8
                    width: parent.width - 16
                    player: MusicPlayer
                    songLength: card.track.length || 0
                    showsTimes: true
                    compact: true
                    untimedTrackHeight: 3
                }

                Row {
                    objectName: "sidebarCardTransport"
                    readonly property real rowWidth: Math.min(138, parent.width - 16)
                    x: (parent.width - rowWidth) / 2
                    width: rowWidth

                    Slot {
                        TransportButton {
                            objectName: "sidebarCardPrevious"
                            anchors.centerIn: parent
                            touchSized: true
                            symbol: "backward.fill"
                            symbolSize: 15
                            onClicked: MusicPlayer.previous()
                        }
                    }
                    Slot {
                        TransportButton {
                            objectName: "sidebarCardPlay"
                            anchors.centerIn: parent
                            touchSized: true
                            symbol: MusicPlayer.isPlaying ? "pause.fill" : "play.fill"
                            symbolSize: 19
                            onClicked: NowPlayingModel.playOrPause()
                        }
                    }
                    Slot {
                        TransportButton {
                            objectName: "sidebarCardNext"
                            anchors.centerIn: parent
                            touchSized: true
                            symbol: "forward.fill"
                            symbolSize: 15
                            onClicked: MusicPlayer.next()
                        }
                    }
                }
            }
        }
    }
}
