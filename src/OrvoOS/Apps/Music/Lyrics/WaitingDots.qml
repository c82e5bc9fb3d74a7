import QtQuick
import OrvoOS

// Three dots pulsing one after another while lyrics load, at most 30 times a second within the
// window's render budget, still under Reduce Motion. They pulse by the clock's time, so several
// pulse in step.
Row {
    id: dots

    property real period: 2.4
    property real phaseStep: 1 / 3
    property real glow: 0.55
    property real dim: 0.22
    property real bright: 0.85
    property real diameter: 12

    readonly property var style: ({ period: period, phaseStep: phaseStep, glow: glow, dim: dim, bright: bright })
    readonly property bool reduceMotion: KitAppearance.reduceMotion
    property real seconds: LyricsLook.referenceSeconds(Clock)
    property renderBudget unlimitedBudget

    spacing: 10
    Accessible.role: Accessible.Animation
    Accessible.name: Localization.L("Loading lyrics")

    FrameTicker {
        budget: dots.WindowEnvironment.renderBudget !== undefined ? dots.WindowEnvironment.renderBudget
                                                                  : dots.unlimitedBudget
        maximum: 30
        pausedByCaller: dots.reduceMotion || !dots.visible
        onTick: dots.seconds = LyricsLook.referenceSeconds(Clock)
    }

    Repeater {
        model: 3

        Rectangle {
            required property int index
            objectName: "waitingDot"
            anchors.verticalCenter: parent.verticalCenter
            width: dots.diameter
            height: dots.diameter
            radius: dots.diameter / 2
            color: PaneStyle.primaryColor(true,
                                          LyricsLook.waitingDotOpacity(index, dots.seconds, dots.style, dots.reduceMotion))
        }
    }
}
