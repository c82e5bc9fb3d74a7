import QtQuick

// A drop shadow of a rounded rectangle, drawn only outside it: place it behind a surface of the
// same size and corner radius. It takes no clicks.
Item {
    id: root

    property real cornerRadius: 0
    // The simple form: one shadow.
    property real shadowOpacity: 0
    property real shadowRadius: 0
    property real shadowY: 0
    // Up to three shadows, each (opacity, blur radius, x offset, y offset).
    property vector4d shadow0: Qt.vector4d(shadowOpacity, shadowRadius, 0, shadowY)
    property vector4d shadow1: Qt.vector4d(0, 0, 0, 0)
    property vector4d shadow2: Qt.vector4d(0, 0, 0, 0)
    // How far beyond the shape the shadow may reach.
    readonly property real reach: Math.max(3 * Math.max(shadow0.y, shadow1.y, shadow2.y)
                                           + Math.max(Math.abs(shadow0.w), Math.abs(shadow1.w),
                                                      Math.abs(shadow2.w)), 1)

    ShaderEffect {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        visible: root.width > 0 && root.height > 0 && (shadow0.x > 0 || shadow1.x > 0 || shadow2.x > 0)
        // Drawn once into a texture and redrawn only when the shape or the shadows change: a
        // frame that only moves the surface, or changes something on it, draws the texture.
        layer.enabled: true
        property real corner: root.cornerRadius
        property size itemSize: Qt.size(width, height)
        property vector4d shape: Qt.vector4d(root.reach, root.reach, root.width, root.height)
        property vector4d shadow0: root.shadow0
        property vector4d shadow1: root.shadow1
        property vector4d shadow2: root.shadow2
        fragmentShader: "qrc:/OrvoOS/Kit/Surfaces/ShapeShadow.frag.qsb"
    }
}
