import QtQuick
import OrvoOS

// The row of the waiting dots in a gap: the dots at its leading edge, their snapshot taken on
// every frame within the render budget while the row is shown.
Item {
    id: row

    property LyricsViewState lyricsState
    property var budget

    // At a render budget of 0 the fade ends at once.
    readonly property bool still: budget !== undefined && budget.fps === 0

    implicitWidth: dots.implicitWidth
    opacity: visible ? 1 : 0
    // Later, once the Behavior has read `still`.
    onStillChanged: Qt.callLater(row.settle)
    function settle() {
        if (still)
            opacity = Qt.binding(() => row.visible ? 1 : 0)
    }
    Behavior on opacity {
        enabled: !row.still
        NumberAnimation { duration: Motion.duration(0.3, 1); easing: Motion.easing(0.3, 1) }
    }

    FrameTicker {
        budget: row.budget
        pausedByCaller: !row.visible || row.lyricsState === null
        onTick: dots.snapshot = row.lyricsState.interlude(row.lyricsState.playbackTime())
    }

    InterludeDots {
        id: dots
        anchors.verticalCenter: parent.verticalCenter
    }
}
