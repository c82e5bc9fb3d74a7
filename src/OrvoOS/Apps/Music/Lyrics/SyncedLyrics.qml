import QtQuick
import OrvoOS

// The synchronised column: a row for each line near the current one, the waiting dots in a long
// gap and the writers footer, faded out towards the top and bottom edges.
Item {
    id: synced

    property LyricsViewState lyricsState
    property LyricsStore store
    property QtObject player
    property var writers: []
    property bool showTranslation: false
    property var budget
    // At a render budget of 0 nothing moves: every move ends where it was going.
    readonly property bool still: budget !== undefined && budget.fps === 0
    // Later, once the Behaviors have read `still`.
    onStillChanged: Qt.callLater(synced.settle)
    function settle() {
        if (!still)
            return
        pushed.y = Qt.binding(() => column.shift)
        if (footerMove.targetValue !== undefined)
            footer.y = footerMove.targetValue
    }

    readonly property real fontSize: LyricsLook.fontSize(width)
    // Settle spring (mass 0.9, stiffness 90, damping 15) and its stand-in under Reduce Motion.
    readonly property real settleResponse: lyricsState && lyricsState.reduceMotion ? 0.25 : 0.6283
    readonly property real settleDamping: lyricsState && lyricsState.reduceMotion ? 1 : 0.8333
    // The number of lines; emptied first on every load, so that a new song builds new rows instead
    // of moving the old.
    property int lineCount: 0
    // Lines within this many of the focus are drawn (further while the lyrics are pushed away);
    // rows are made a little further out, so a line is ready before it comes in reach.
    readonly property real drawnReach: 30 + (lyricsState ? Math.abs(lyricsState.userOffset) : 0) / Math.max(fontSize, 1)
    readonly property real standInHeight: fontSize * 1.25

    function reload() {
        lineCount = 0
        lineCount = store ? store.lineCount : 0
    }

    Component.onCompleted: reload()
    onStoreChanged: reload()
    Connections {
        target: synced.store
        function onLinesChanged() { synced.reload() }
    }

    // Reaches 24 points beyond both sides, so that scaled and blurred lines are not cut there.
    Item {
        id: masked
        x: -24
        width: synced.width + 48
        height: synced.height
        // The software renderer runs no shaders: the lines then end at the edges without a fade.
        layer.enabled: synced.visible && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ShaderEffect {
            property real fadeTop: 0.12
            property real fadeBottom: 0.82
            fragmentShader: "qrc:/OrvoOS/Apps/Music/Lyrics/lyricsfade.frag.qsb"
        }

        Item {
            id: pushed
            objectName: "lyricsPushed"
            x: 24
            y: column.shift
            width: synced.width - 20.5
            height: synced.height

            Behavior on y {
                enabled: synced.lyricsState !== null && synced.lyricsState.offsetAnimated && !synced.still
                NumberAnimation {
                    duration: Motion.duration(synced.settleResponse, synced.settleDamping)
                    easing: Motion.easing(synced.settleResponse, synced.settleDamping)
                }
            }

            LyricsColumn {
                id: column
                objectName: "lyricsColumn"
                width: parent.width
                height: parent.height
                spacing: synced.fontSize * 1.02
                anchor: synced.height * 0.35
                manual: synced.lyricsState ? synced.lyricsState.userOffset : 0

                InterludeRow {
                    objectName: "interludeRow"
                    readonly property real lyricsOrder: synced.lyricsState ? synced.lyricsState.dotsLine - 0.5 : -1
                    readonly property bool lyricsFocus: true
                    visible: synced.lyricsState !== null && synced.lyricsState.dotsLine >= 0
                    implicitHeight: Math.max(synced.fontSize, 24)
                    lyricsState: synced.lyricsState
                    budget: synced.budget
                }

                lineCount: synced.lineCount
                standInHeight: synced.standInHeight

                Repeater {
                    model: LyricsRowWindow {
                        lineCount: synced.lineCount
                        centre: synced.lyricsState ? synced.lyricsState.focusLine : 0
                        reach: Math.ceil(synced.drawnReach) + 10
                    }

                    LyricRow {
                        required lineId
                        drawnReach: synced.drawnReach
                        standInHeight: synced.standInHeight
                        lyricsState: synced.lyricsState
                        player: synced.player
                        budget: synced.budget
                        fontSize: synced.fontSize
                        showTranslation: synced.showTranslation
                        settleResponse: synced.settleResponse
                        settleDamping: synced.settleDamping
                    }
                }

                Text {
                    id: footer
                    objectName: "writersFooter"
                    readonly property real lyricsOrder: 1e12
                    visible: synced.writers.length > 0
                    topPadding: synced.fontSize * 0.2
                    text: LyricsLook.writersLine(Localization.L("Written by:"), synced.writers, Localization.code)
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    font.pixelSize: synced.fontSize * 0.6
                    color: PaneStyle.primaryColor(true, 0.55)

                    property bool placed: false
                    onYChanged: placed = true
                    Behavior on y {
                        id: footerMove
                        enabled: footer.placed && !synced.still
                        NumberAnimation {
                            duration: Motion.duration(synced.settleResponse, synced.settleDamping)
                            easing: Motion.easing(synced.settleResponse, synced.settleDamping)
                        }
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }

    // Takes the wheel only over the view; elsewhere it scrolls whatever lies there.
    WheelHandler {
        objectName: "lyricsWheel"
        target: null
        onWheel: function (event) {
            const precise = event.pixelDelta.y !== 0
            const delta = precise ? event.pixelDelta.y : event.angleDelta.y / 120
            synced.lyricsState.wheel(delta, precise)
            event.accepted = true
        }
    }

    DragHandler {
        objectName: "lyricsDrag"
        target: null
        dragThreshold: 6
        xAxis.enabled: false
        onTranslationChanged: {
            if (active)
                synced.lyricsState.dragChanged(translation.y)
        }
        onActiveChanged: {
            if (!active)
                synced.lyricsState.dragEnded()
        }
    }
}
