import QtQuick
import OrvoOS

// Now Playing's left column, drawn dark: the cover (full size while playing, 90 % while paused),
// the title row with the heart and the "…" menu, the scrubber with its times and quality, and the
// transport row. A drag on the scrubber only previews until it ends, then seeks once. A faint
// shadow keeps the texts and buttons legible on a light background: the texts draw it with their
// glyphs and the transport row from a capture that redraws only when the row changes, so the
// moving scrubber costs no extra pass.
Item {
    id: column

    property QtObject player
    property NowPlayingModel nowPlaying
    property var track: ({})
    // The artwork's side, which is also the column's width.
    property real artwork: 300
    // The scrubber's position in seconds while a drag runs, else undefined.
    property var scrub: undefined

    readonly property bool playing: player ? player.isPlaying : false
    readonly property real duration: player ? player.duration : 0
    // The position the times show, redrawn on the scrubber's schedule.
    property real position: 0
    property string elapsedText: PlaybackTime.format(0)
    property string remainingText: ""
    readonly property color shadowColor: Qt.rgba(0, 0, 0, 0.22)

    function redraw() {
        position = scrub !== undefined ? scrub : (player ? player.currentTime : 0)
        elapsedText = PlaybackTime.format(position)
        const left = NowPlayingLayout.remainingFor(position, duration, track.length || 0)
        remainingText = left === undefined ? "" : "-" + PlaybackTime.format(left)
    }

    width: artwork
    implicitHeight: stack.height

    onScrubChanged: redraw()
    onDurationChanged: redraw()
    onTrackChanged: redraw()
    onPlayingChanged: redraw()
    Component.onCompleted: redraw()
    Connections {
        target: column.player
        function onSeekRevisionChanged() { column.redraw() }
    }
    // The format locale may change while the song is paused.
    Connections {
        target: Localization
        function onTextsChanged() { column.redraw() }
    }

    FrameTicker {
        budget: column.WindowEnvironment.renderBudget
        maximum: 30
        pausedByCaller: !column.playing || !column.visible
        onTick: column.redraw()
    }

    Column {
        id: stack

        width: column.width
        spacing: 18

        Item {
            id: artFrame

            width: column.artwork
            height: column.artwork

            readonly property real side: NowPlayingLayout.artworkSideFor(column.artwork, column.playing)

            ShapeShadow {
                anchors.fill: cover
                cornerRadius: 8
                shadowOpacity: column.playing ? 0.4 : 0.2
                shadowRadius: column.playing ? 28 : 14
                shadowY: column.playing ? 14 : 6
            }

            Artwork {
                id: cover

                objectName: "nowPlayingArtwork"
                anchors.centerIn: parent
                width: artFrame.side
                height: artFrame.side
                radius: 8
                track: column.track

                Behavior on width {
                    NumberAnimation { duration: Motion.duration(0.33, 0.7); easing: Motion.easing(0.33, 0.7) }
                }
                Behavior on height {
                    NumberAnimation { duration: Motion.duration(0.33, 0.7); easing: Motion.easing(0.33, 0.7) }
                }
            }
        }

        Item {
            width: column.width
            height: 30

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 74
                spacing: 3

                ScrollingTitle {
                    objectName: "nowPlayingTitle"
                    width: parent.width
                    text: column.track.title || ""
                    size: 14
                    color: "white"
                    style: Text.Raised
                    styleColor: column.shadowColor
                }
                ScrollingTitle {
                    objectName: "nowPlayingArtist"
                    width: parent.width
                    text: [column.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist") : column.track.artist || "",
                           column.track.album === "Unknown Album" ? Localization.L("Unknown Album") : column.track.album || ""]
                          .filter(part => part.length > 0).join(" — ")
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.82)
                    style: Text.Raised
                    styleColor: column.shadowColor
                }
            }

            Rectangle {
                x: parent.width - 67
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: Qt.rgba(1, 1, 1, 0.1)

                LikeButton {
                    id: heart

                    objectName: "nowPlayingHeart"
                    anchors.centerIn: parent
                    circle: 30
                    size: 12
                    liked: column.nowPlaying ? column.nowPlaying.favourite : false
                    onLikedEdited: liked => column.nowPlaying.favourite = liked
                }

                HoverHandler { id: heartHover }
                OrvoToolTip {
                    shown: heartHover.hovered
                    text: Localization.L(heart.liked ? "Remove from Favourites" : "Add to Favourites")
                }
            }

            OrvoMenuButton {
                objectName: "nowPlayingMenu"
                x: parent.width - 30
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                items: () => column.nowPlaying.songMenu(SystemState.pages, FolderPickerCenter)

                Rectangle {
                    width: 30
                    height: 30
                    radius: 15
                    color: Qt.rgba(1, 1, 1, 0.1)

                    Symbol {
                        anchors.centerIn: parent
                        name: "ellipsis"
                        size: 12
                        weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }

        Column {
            width: column.width
            spacing: 7

            GlassSlider {
                objectName: "nowPlayingScrubber"
                width: parent.width
                lower: 0
                upper: isFinite(column.duration) && column.duration > 1 ? column.duration : 1
                value: column.position
                onMoved: value => column.scrub = value
                onEditingChanged: editing => {
                    if (editing || column.scrub === undefined)
                        return
                    column.player.seek(column.scrub)
                    column.scrub = undefined
                }
            }

            Item {
                width: parent.width
                height: elapsed.height

                MonospacedDigitsText {
                    id: elapsed
                    objectName: "nowPlayingElapsed"
                    text: column.elapsedText
                    font.pointSize: 11.5 * 0.75
                    color: Qt.rgba(1, 1, 1, 0.82)
                    style: Text.Raised
                    styleColor: column.shadowColor
                }
                Text {
                    objectName: "nowPlayingQuality"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: column.nowPlaying ? column.nowPlaying.qualityLabel : ""
                    textFormat: Text.PlainText
                    font.pointSize: 11.5 * 0.75
                    color: Qt.rgba(1, 1, 1, 0.82)
                    style: Text.Raised
                    styleColor: column.shadowColor

                    HoverHandler { id: qualityHover }
                    OrvoToolTip {
                        shown: qualityHover.hovered && text.length > 0
                        text: column.nowPlaying ? column.nowPlaying.qualityDetail : ""
                    }
                }
                MonospacedDigitsText {
                    objectName: "nowPlayingRemaining"
                    anchors.right: parent.right
                    text: column.remainingText
                    font.pointSize: 11.5 * 0.75
                    color: Qt.rgba(1, 1, 1, 0.82)
                    style: Text.Raised
                    styleColor: column.shadowColor
                }
            }
        }

        Item {
            width: column.width
            height: 48.6

            ContentShadow {
                anchors.fill: parent
                source: transport
                shadowOpacity: 0.22
                shadowRadius: 3
                shadowY: 1
            }

            Item {
                id: transport

                anchors.fill: parent
                // Equal room between the five controls.
                readonly property real gap: (width - 27 * 2 - 34.2 * 2 - 48.6) / 4

                ModeButton {
                    objectName: "nowPlayingShuffle"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "shuffle"
                    on: column.player ? column.player.shuffle : false
                    help: "Shuffle"
                    onClicked: column.player.shuffle = !column.player.shuffle
                }
                TransportButton {
                    objectName: "nowPlayingPrevious"
                    x: 27 + transport.gap
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "backward.fill"
                    symbolSize: 19
                    dark: true
                    onClicked: column.player.previous()
                }
                TransportButton {
                    objectName: "nowPlayingPlay"
                    x: 27 + 34.2 + transport.gap * 2
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: column.playing ? "pause.fill" : "play.fill"
                    symbolSize: 27
                    dark: true
                    onClicked: column.nowPlaying.playOrPause()
                }
                TransportButton {
                    objectName: "nowPlayingNext"
                    x: 27 + 34.2 + 48.6 + transport.gap * 3
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "forward.fill"
                    symbolSize: 19
                    dark: true
                    onClicked: column.player.next()
                }
                ModeButton {
                    objectName: "nowPlayingRepeat"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property int mode: column.player ? column.player.repeatMode : 0
                    symbol: mode === 2 ? "repeat.1" : "repeat"
                    on: mode !== 0
                    help: "Repeat"
                    onClicked: column.nowPlaying.cycleRepeat()
                }
            }
        }
    }
}
