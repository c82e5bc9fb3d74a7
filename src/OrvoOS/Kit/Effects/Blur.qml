import QtQuick

// A Gaussian blur of `source`, a texture provider (an item's layer, or a ShaderEffectSource), over
// this item's rectangle; fit for `layer.effect`. `radius` reaches about three standard
// deviations. With a `color`, it draws the blurred shape in that colour (a glow). The software
// renderer runs no shaders: where it draws, keep the source plain instead.
Item {
    id: root

    property var source
    property real radius: 0
    property color color: "transparent"

    readonly property real sigma: Math.max(radius / 3, 0.01)

    ShaderEffect {
        id: across
        anchors.fill: parent
        visible: false
        property var source: root.source
        property vector2d direction: Qt.vector2d(1 / Math.max(width, 1), 0)
        property real sigma: root.sigma
        property vector4d tint: Qt.vector4d(0, 0, 0, 0)
        fragmentShader: "qrc:/OrvoOS/Kit/Effects/Blur.frag.qsb"
    }
    ShaderEffectSource {
        id: acrossPicture
        visible: false
        sourceItem: across
        smooth: true
    }
    ShaderEffect {
        anchors.fill: parent
        property var source: acrossPicture
        property vector2d direction: Qt.vector2d(0, 1 / Math.max(height, 1))
        property real sigma: root.sigma
        property vector4d tint: Qt.vector4d(root.color.r * root.color.a, root.color.g * root.color.a,
                                             root.color.b * root.color.a, root.color.a)
        fragmentShader: "qrc:/OrvoOS/Kit/Effects/Blur.frag.qsb"
    }
}
