import QtQuick
import OrvoOS

// The four bouncing bars that mark what is playing. They redraw at most 30 times a second within
// the window's render budget, not at all while paused or in a hidden window, and rest at 3.6
// points when not animating.
Item {
    id: bars

    property bool isAnimating: false
    property color color: PaneStyle.primaryColor(KitAppearance.dark, 1)
    // Seconds since 1 January 2001 at the last redraw.
    property real t: Equalizer.now()

    implicitWidth: row.implicitWidth
    implicitHeight: 12

    onIsAnimatingChanged: t = Equalizer.now()

    property renderBudget unlimitedBudget

    FrameTicker {
        objectName: "equalizerTicker"
        budget: bars.WindowEnvironment.renderBudget !== undefined ? bars.WindowEnvironment.renderBudget
                                                                 : bars.unlimitedBudget
        maximum: 30
        pausedByCaller: !bars.isAnimating || !bars.visible
        onTick: bars.t = Equalizer.now()
    }

    Row {
        id: row
        height: 12
        spacing: 2

        Repeater {
            model: 4

            Rectangle {
                required property int index
                objectName: "equalizerBar"
                anchors.bottom: parent.bottom
                width: 2.5
                height: Equalizer.barHeight(index, bars.t, bars.isAnimating)
                radius: width / 2
                color: bars.color
            }
        }
    }
}
