import QtQuick
import QtQuick.Shapes

// The Orvo + card's rounded shape filled with a linear gradient that runs from the bottom-left to
// the top-right corner at `glow` 0 and from the top-left to the bottom-right at 1. One shader
// draws it, smoothing its edge itself, so a step of `glow` costs one frame; the software
// renderer, which runs no shaders, draws it as a shape instead.
Item {
    id: root

    property real glow: 0
    property real cornerRadius: 0
    property color startColor
    property color endColor

    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    Loader {
        anchors.fill: parent
        sourceComponent: root.shaded ? shaderFill : shapeFill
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
        id: shapeFill

        Shape {
            id: shape

            readonly property real r: Math.min(root.cornerRadius, root.width / 2, root.height / 2)

            antialiasing: true

            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0
                    y1: root.height * (1 - root.glow)
                    x2: root.width
                    y2: root.height * root.glow
                    GradientStop { position: 0; color: root.startColor }
                    GradientStop { position: 1; color: root.endColor }
                }
                startX: shape.r
                startY: 0
                PathLine { x: root.width - shape.r; y: 0 }
                PathArc { x: root.width; y: shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: root.width; y: root.height - shape.r }
                PathArc { x: root.width - shape.r; y: root.height; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: shape.r; y: root.height }
                PathArc { x: 0; y: root.height - shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: 0; y: shape.r }
                PathArc { x: shape.r; y: 0; radiusX: shape.r; radiusY: shape.r }
            }
        }
    }
}
