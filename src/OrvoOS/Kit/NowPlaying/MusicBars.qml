import QtQuick
import OrvoOS

// Six level bars that follow the playing song's loudness. They redraw at most 30 times a second
// within the window's render budget, and not at all while paused, hidden or in a hidden window;
// at rest they stand at 18 % of their height.
Item {
    id: bars

    property color color: "white"
    property bool playing: false
    // A function giving the loudness now as {bass, energy, high, kick}; null for silence.
    property var loudness: null
    property var fractions: MusicBarsMotion.fractions(0, {}, false)

    implicitWidth: 23.5
    implicitHeight: 14.5

    function redraw() {
        const now = bars.playing && bars.loudness ? bars.loudness() : {}
        bars.fractions = MusicBarsMotion.fractions(Equalizer.now(), now, bars.playing)
    }

    onPlayingChanged: redraw()

    property renderBudget unlimitedBudget

    FrameTicker {
        objectName: "musicBarsTicker"
        budget: bars.WindowEnvironment.renderBudget !== undefined ? bars.WindowEnvironment.renderBudget
                                                                 : bars.unlimitedBudget
        maximum: 30
        pausedByCaller: !bars.playing || !bars.visible
        onTick: bars.redraw()
    }

    // A fixed height: a row that took its tallest bar's would resize while laying out each frame,
    // and under the software renderer that asks for a second frame every time the bars move.
    Row {
        anchors.centerIn: parent
        height: bars.implicitHeight
        spacing: 2

        Repeater {
            model: 6

            Rectangle {
                required property int index
                readonly property real fraction: bars.fractions[index]
                objectName: "musicBar"
                anchors.verticalCenter: parent.verticalCenter
                width: 2.25
                height: fraction * bars.implicitHeight
                radius: width / 2
                opacity: MusicBarsMotion.opacity(fraction)
                color: bars.color
            }
        }
    }
}
