import QtQuick
import OrvoOS

// A round glass button with a playback symbol: 44 points across when touch-sized, else 1.8 times
// its symbol. Its tooltip and accessible name say the command.
GlassIconBody {
    id: button

    property bool touchSized: false

    readonly property string label: symbol === "backward.fill" ? Localization.L("Previous")
                                  : symbol === "forward.fill" ? Localization.L("Next")
                                  : symbol === "pause.fill" ? Localization.L("Pause") : Localization.L("Play")

    diameter: touchSized ? 44 : symbolSize * 1.8
    // Play and pause swap on a quick spring.
    symbolResponse: 0.18
    Accessible.name: label

    // Skipping pulses the symbol once per press.
    onClicked: if (symbol === "backward.fill" || symbol === "forward.fill") pulse.restart()

    SequentialAnimation {
        id: pulse
        NumberAnimation { target: button; property: "scale"; to: 1.12; duration: 90; easing.type: Easing.OutQuad }
        NumberAnimation { target: button; property: "scale"; to: 1; duration: 160; easing.type: Easing.InOutQuad }
    }

    OrvoToolTip {
        shown: button.hovering
        text: button.label
    }
}
