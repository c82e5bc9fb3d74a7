import QtQuick

// `source`, a texture provider (an item's layer, or a ShaderEffectSource), cut to the shape of
// `maskSource`, an item stretched over this one; fit for `layer.effect`. The software renderer
// runs no shaders: there it draws nothing and leaves the mask's item shown, so keep the source
// plain instead where it draws.
Item {
    id: root

    property var source
    property Item maskSource
    // The part of `maskSource` stretched over this item, in its coordinates; all of it when empty.
    property rect maskRect

    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffectSource {
        id: maskPicture
        visible: false
        sourceItem: root.shaded ? root.maskSource : null
        sourceRect: root.maskRect
        hideSource: true
        smooth: true
    }
    ShaderEffect {
        anchors.fill: parent
        visible: root.shaded
        property var source: root.source
        property var maskSource: maskPicture
        fragmentShader: "qrc:/OrvoOS/Kit/Effects/Mask.frag.qsb"
    }
}
