import QtQuick
import OrvoOS

// The small shuffle and repeat toggle of Now Playing: a symbol on a rounded fill that shows while
// on or faintly while hovered. While on, the symbol is cut out of the fill so the background shows
// through it; the software renderer, which runs no shaders, draws it dark on the fill instead.
// `help` is a localisation key.
PressableStyle {
    id: button

    property string symbol
    property bool on: false
    property string help

    readonly property bool cutOut: on && GraphicsInfo.api !== GraphicsInfo.Software

    width: 27
    height: 22.5
    scale: pressed ? 0.92 : 1
    Accessible.name: Localization.L(help)

    Rectangle {
        id: fill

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
    }

    ReplacingSymbol {
        id: glyph

        anchors.centerIn: fill
        name: button.symbol
        size: 12
        weight: Font.DemiBold
        color: button.cutOut ? Qt.rgba(1, 1, 1, 0.9) : button.on ? Qt.rgba(0, 0, 0, 0.72) : Qt.rgba(1, 1, 1, 0.92)
    }

    // The fill and the symbol are taken only while cut out, and redrawn only when they change.
    ShaderEffect {
        objectName: "modeButtonCutOut"
        width: fill.width
        height: fill.height
        visible: button.cutOut
        property var fillSource: ShaderEffectSource {
            sourceItem: button.cutOut ? fill : null
            hideSource: true
        }
        property var symbolSource: ShaderEffectSource {
            sourceItem: button.cutOut ? glyph : null
            sourceRect: Qt.rect(-glyph.x, -glyph.y, fill.width, fill.height)
            hideSource: true
        }
        fragmentShader: "qrc:/OrvoOS/Apps/Music/NowPlaying/modecutout.frag.qsb"
    }

    OrvoToolTip {
        shown: button.hovering
        text: Localization.L(button.help)
    }
}
