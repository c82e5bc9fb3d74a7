import QtQuick
import OrvoOS

// The small shuffle and repeat toggle of Now Playing: a symbol on a rounded fill that shows while
// on (the symbol then dark on it) or faintly while hovered. `help` is a localisation key.
PressableStyle {
    id: button

    property string symbol
    property bool on: false
    property string help

    width: 27
    height: 22.5
    scale: pressed ? 0.92 : 1
    Accessible.name: Localization.L(help)

    Rectangle {
        width: 27
        height: 22.5
        radius: 5
        color: button.on ? Qt.rgba(1, 1, 1, 0.9) : button.hovering ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: Motion.duration(0.2, 1)
                easing: Motion.easing(0.2, 1)
            }
        }

        ReplacingSymbol {
            anchors.centerIn: parent
            name: button.symbol
            size: 12
            weight: Font.DemiBold
            color: button.on ? Qt.rgba(0, 0, 0, 0.72) : Qt.rgba(1, 1, 1, 0.92)
        }
    }

    OrvoToolTip {
        shown: button.hovering
        text: Localization.L(button.help)
    }
}
