import QtQuick

// A black drop shadow in the shape of an item's own pixels, so transparent parts of an icon cast
// none. Place it beneath the item, filling the same rectangle. A blur radius spreads like two
// standard deviations, as in ShapeShadow. It takes no clicks.
Item {
    id: root

    property Item source
    property real shadowOpacity: 0
    property real shadowRadius: 0
    property real shadowY: 0
    // Room around the item for the shadow to spread into.
    readonly property real reach: Math.ceil(1.5 * Math.max(shadowRadius, 0) + Math.abs(shadowY)) + 1

    ShaderEffectSource {
        id: capture
        visible: false
        sourceItem: root.shadowOpacity > 0 ? root.source : null
        sourceRect: Qt.rect(-root.reach, -root.reach, root.width + 2 * root.reach, root.height + 2 * root.reach)
        live: true
        smooth: true
    }

    ShaderEffect {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        visible: root.shadowOpacity > 0 && root.width > 0 && root.height > 0
        property var source: capture
        property vector2d texel: Qt.vector2d(1 / width, 1 / height)
        property real sigma: Math.max(root.shadowRadius * 0.5, 0.01)
        property vector2d offset: Qt.vector2d(0, root.shadowY / height)
        property real strength: root.shadowOpacity
        fragmentShader: "qrc:/OrvoOS/Kit/Surfaces/ContentShadow.frag.qsb"
        // The blur reads 169 texels a pixel: drawn once into a texture of its own, again only when
        // the item or the shadow changes, and a frame with other motion only copies that.
        layer.enabled: true
        layer.smooth: true
    }
}
