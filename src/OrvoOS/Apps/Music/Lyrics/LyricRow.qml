import QtQuick
import OrvoOS

// One line of the synchronised column: scaled, blurred and dimmed by its distance from the focus,
// gliding to its new place with a wave when the current line changes, showing its start time
// while the lyrics are pushed away. A click seeks to it.
Item {
    id: row

    property LyricsViewState lyricsState
    property QtObject player
    property var budget
    property int lineId: 0
    property real fontSize: 25.5
    property bool showTranslation: false
    property real settleResponse: 0.6283
    property real settleDamping: 0.8333

    // Only rows within `drawnReach` lines of the focus are drawn and styled; the others stand in
    // at `standInHeight`, as lines without a row do.
    property real drawnReach: 30
    property real standInHeight: fontSize * 1.25
    readonly property bool inReach: lyricsState !== null && Math.abs(lineId - lyricsState.focusLine) <= drawnReach
    readonly property var line: inReach ? lyricsState.line(lineId) : ({})
    readonly property var style: inReach ? lyricsState.rowStyle(lineId, lyricsState.styleRevision)
                                         : ({ scale: 1, blur: 0, opacity: 1, active: false, trailing: false,
                                              focus: false, showsTime: false })
    readonly property real lyricsOrder: lineId
    readonly property bool lyricsFocus: style.focus
    readonly property bool playing: player !== null && player.isPlaying
    // The playback time the active line was last drawn at.
    property real time: 0
    property real delayMs: 0
    property bool placed: false
    // Only rows near the focus animate: the others are out of sight, and thousands of rows
    // animating at once would stall the window.
    readonly property bool near: lyricsState !== null && Math.abs(lineId - lyricsState.focusLine) <= 12
    // The time label exists while it is shown or fading out.
    property bool timeAlive: false
    // At a render budget of 0 nothing moves: every move ends where it was going.
    readonly property bool still: budget !== undefined && budget.fps === 0

    objectName: "lyricRow"
    implicitHeight: lineLoader.item ? lineLoader.item.implicitHeight : standInHeight
    opacity: style.opacity

    onStyleChanged: {
        const reduced = lyricsState !== null && lyricsState.reduceMotion
        delayMs = reduced || !lyricsState ? 0 : lyricsState.staggerDelay(lineId) * 1000
        if (style.active)
            time = lyricsState.playbackTime()
        if (style.showsTime)
            timeAlive = true
    }
    onYChanged: placed = true
    // Called later, once the Behaviors have read `still`: a write they still animate would start
    // a new move.
    onStillChanged: Qt.callLater(row.settle)
    function settle() {
        if (!still)
            return
        if (yMove.targetValue !== undefined)
            y = yMove.targetValue
        opacity = Qt.binding(() => row.style.opacity)
        if (lineLoader.item) {
            lineLoader.item.blurRadius = Qt.binding(() => row.style.blur)
            lineLoader.item.scale = Qt.binding(() => row.style.scale)
        }
    }

    Behavior on y {
        id: yMove
        enabled: row.placed && row.near && !row.still
        SequentialAnimation {
            PauseAnimation { duration: row.delayMs }
            NumberAnimation {
                duration: Motion.duration(row.settleResponse, row.settleDamping)
                easing: Motion.easing(row.settleResponse, row.settleDamping)
            }
        }
    }
    Behavior on opacity {
        enabled: row.near && !row.still
        SequentialAnimation {
            PauseAnimation { duration: row.delayMs }
            NumberAnimation {
                duration: Motion.duration(row.settleResponse, row.settleDamping)
                easing: Motion.easing(row.settleResponse, row.settleDamping)
            }
        }
    }

    // Only the current line of a playing song redraws on every frame.
    Loader {
        active: row.style.active
        sourceComponent: FrameTicker {
            budget: row.budget
            pausedByCaller: !row.playing || row.opacity === 0
            onTick: row.time = row.lyricsState.playbackTime()
        }
    }

    Loader {
        id: lineLoader
        width: parent.width
        active: row.inReach
        sourceComponent: LyricLineView {
            id: lineView
            objectName: "lyricLineView"
            width: parent.width
            visible: row.opacity > 0
            line: row.line
            active: row.style.active
            time: row.time
            progress: row.lyricsState ? row.lyricsState.progress(row.lineId, row.time) : 0
            translation: row.showTranslation && row.lyricsState
                         ? row.lyricsState.translation(row.lineId, row.lyricsState.translationsRevision) : ""
            trailing: row.style.trailing
            fontSize: row.fontSize
            scale: row.style.scale
            transformOrigin: row.style.trailing ? Item.Right : Item.Left
            // A line too long for one texture stays sharp rather than failing to draw.
            // The software renderer runs no shaders: there lines stay sharp.
            layer.enabled: blurRadius > 0.05 && visible && height < 4096 && GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: Blur { radius: lineView.blurRadius * 2 }

            property real blurRadius: row.style.blur
            Behavior on blurRadius {
                enabled: row.near && !row.still
                SequentialAnimation {
                    PauseAnimation { duration: row.delayMs }
                    NumberAnimation {
                        duration: Motion.duration(row.settleResponse, row.settleDamping)
                        easing: Motion.easing(row.settleResponse, row.settleDamping)
                    }
                }
            }
            Behavior on scale {
                enabled: row.near && !row.still
                NumberAnimation { duration: Motion.duration(0.8886, 0.8839); easing: Motion.easing(0.8886, 0.8839) }
            }
        }
    }

    // The start time, while the lyrics are pushed away; made only then, and kept while it fades.
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: row.style.trailing ? undefined : parent.right
        anchors.left: row.style.trailing ? parent.left : undefined
        active: row.timeAlive
        sourceComponent: timeLabel
    }

    Component {
        id: timeLabel

        Rectangle {
            id: label
            objectName: "lineTime"
            width: timeText.implicitWidth + 12
            height: timeText.implicitHeight + 4
            radius: 4
            color: PaneStyle.primaryColor(true, 0.1)
            opacity: 0
            Component.onCompleted: opacity = Qt.binding(() => row.style.showsTime ? 1 : 0)
            onOpacityChanged: {
                if (opacity === 0 && !row.style.showsTime)
                    row.timeAlive = false
            }
            Behavior on opacity {
                enabled: !row.still
                NumberAnimation { duration: Motion.duration(0.8886, 0.8839); easing: Motion.easing(0.8886, 0.8839) }
            }
            Connections {
                target: row
                function onStillChanged() { Qt.callLater(label.settle) }
            }
            function settle() {
                if (row.still)
                    label.opacity = Qt.binding(() => row.style.showsTime ? 1 : 0)
            }

            MonospacedDigitsText {
                id: timeText
                anchors.centerIn: parent
                text: PlaybackTime.format(row.line.start !== undefined ? row.line.start : 0)
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: PaneStyle.secondaryColor(true)
            }
        }
    }

    TapHandler {
        objectName: "lineTap"
        onTapped: row.lyricsState.clickLine(row.lineId)
    }
}
