import QtQuick
import OrvoOS

// How far the playing song has got: a rail, optionally between the elapsed and the remaining
// time, that a click or a drag seeks. A drag only previews its position until release; a
// cancelled drag drops the preview. Until the player knows the song's length, the times count
// from `songLength`, the shown song's own; a scrubber without the player's length is disabled.
//
// `player` is the music player, or anything with the same face:
//   duration: real        length of the loaded song in seconds (notifies)
//   currentTime: real     position in seconds; read on every redraw, never bound
//   isPlaying: bool       (notifies)
//   seekRevision: int     counts seeks, so a seek made elsewhere redraws a paused scrubber (notifies)
//   hasTrack: bool        whether a song is loaded (notifies)
//   currentTrackId: string  names the loaded song (notifies)
//   seek(seconds)         moves playback, clamped to the song by the player
//
// While the song plays the scrubber redraws at most 30 times a second within the window's render
// budget; paused, it redraws only when something it observes changes.
Item {
    id: scrubber

    property QtObject player
    property bool showsTimes: true
    property bool compact: false
    property real untimedTrackHeight: 4
    // The shown song's length in seconds as the library knows it; 0 when unknown.
    property real songLength: 0
    // The position in seconds that a running drag shows instead of the player's.
    property var preview: undefined

    readonly property real duration: player && player.duration > 0 ? player.duration : 0
    // What the times and the rail count from.
    readonly property real length: duration > 0 ? duration : Math.max(songLength, 0)
    readonly property bool playing: player ? player.isPlaying : false
    readonly property int seekRevision: player ? player.seekRevision : 0
    // What the last redraw showed.
    property real shown: 0
    property string elapsedText: PlaybackTime.format(0)
    property string remainingText: PlaybackTime.remaining(0, 0)
    readonly property real fraction: PlaybackTime.fraction(shown, length)

    readonly property real railHeight: showsTimes ? (compact ? 6 : 9) : untimedTrackHeight
    readonly property real frameHeight: showsTimes ? 22 : 12
    readonly property real spacing: compact ? 3 : 6
    readonly property font timeFont: Qt.font({ pixelSize: compact ? 8 : 10, weight: Font.Normal })
    readonly property color secondary: PaneStyle.secondaryColor(KitAppearance.dark)

    function redraw() {
        const position = preview !== undefined ? preview : (player ? player.currentTime : 0)
        shown = PlaybackTime.shown(position, length)
        elapsedText = PlaybackTime.format(shown)
        remainingText = PlaybackTime.remaining(shown, length)
    }

    function seekBy(seconds) {
        if (player)
            player.seek(shown + seconds)
    }

    onLengthChanged: redraw()
    onPlayingChanged: redraw()
    onSeekRevisionChanged: redraw()
    onPreviewChanged: redraw()
    onPlayerChanged: redraw()
    Component.onCompleted: redraw()

    // The format locale may change while the song is paused.
    Connections {
        target: Localization
        function onTextsChanged() { scrubber.redraw() }
    }

    FrameTicker {
        objectName: "scrubberTicker"
        budget: scrubber.WindowEnvironment.renderBudget
        maximum: 30
        pausedByCaller: !scrubber.playing || !scrubber.visible
        onTick: scrubber.redraw()
    }

    implicitWidth: 200
    implicitHeight: Math.max(frameHeight, showsTimes ? elapsed.implicitHeight : 0)

    Accessible.role: Accessible.Slider
    Accessible.name: Localization.L("Now Playing")
    Accessible.description: elapsedText
    Accessible.onIncreaseAction: seekBy(5)
    Accessible.onDecreaseAction: seekBy(-5)

    Item {
        id: stack

        anchors.fill: parent
        enabled: scrubber.duration > 0

        MonospacedDigitsText {
            id: elapsed
            objectName: "elapsedTime"
            visible: scrubber.showsTimes
            anchors.verticalCenter: parent.verticalCenter
            text: scrubber.elapsedText
            font: scrubber.timeFont
            color: scrubber.secondary
            Accessible.ignored: true
        }

        Item {
            id: frame

            objectName: "scrubberFrame"
            x: scrubber.showsTimes ? elapsed.width + scrubber.spacing : 0
            width: Math.max(0, (scrubber.showsTimes ? remaining.x - scrubber.spacing : stack.width) - x)
            height: scrubber.frameHeight
            anchors.verticalCenter: parent.verticalCenter

            PlaybackRail {
                objectName: "playbackRail"
                width: parent.width
                height: scrubber.railHeight
                anchors.verticalCenter: parent.verticalCenter
                fraction: scrubber.fraction
                fillOpacity: 0.75
            }

            SliderInput {
                objectName: "scrubberInput"
                anchors.fill: parent
                inset: 0
                onDragged: fraction => scrubber.preview = fraction * scrubber.duration
                onFinished: fraction => {
                    if (fraction !== undefined && scrubber.duration > 0)
                        scrubber.player.seek(fraction * scrubber.duration)
                    scrubber.preview = undefined
                }
            }
        }

        MonospacedDigitsText {
            id: remaining
            objectName: "remainingTime"
            visible: scrubber.showsTimes
            x: stack.width - width
            anchors.verticalCenter: parent.verticalCenter
            text: scrubber.remainingText
            font: scrubber.timeFont
            color: scrubber.secondary
            Accessible.ignored: true
        }
    }
}
