import QtQuick
import OrvoOS

// The Orvo + card's rounded shape filled with a linear gradient that runs from the bottom-left to
// the top-right corner at `glow` 0 and from the top-left to the bottom-right at 1. One shader
// draws it, smoothing its edge itself, so a step of `glow` costs one frame; the software
// renderer, which runs no shaders, paints it instead.
Item {
    id: root

    property real glow: 0
    property real cornerRadius: 0
    property color startColor
    property color endColor

    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    Loader {
        anchors.fill: parent
        sourceComponent: root.shaded ? shaderFill : paintedFill
    }

    Component {
        id: shaderFill

        ShaderEffect {
            property real corner: root.cornerRadius
            property real glow: root.glow
            property size itemSize: Qt.size(width, height)
            property color startColor: root.startColor
            property color endColor: root.endColor
            fragmentShader: "qrc:/OrvoOS/Apps/Settings/Services/PlusHeroFill.frag.qsb"
        }
    }

    Component {
        id: paintedFill

        PaintedHeroFill {
            glow: root.glow
            cornerRadius: root.cornerRadius
            startColor: root.startColor
            endColor: root.endColor
        }
    }
}
