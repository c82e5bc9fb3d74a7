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

    // The shadow lies only outside the shape, so a large shape is drawn as four strips around a
    // hole well inside it: each frame the window draws copies only the ring, not the whole item.
    readonly property real inset: Math.ceil(Math.min(cornerRadius, Math.min(width, height) / 2)) + 1
    readonly property bool hollow: width > 2 * inset && height > 2 * inset
    readonly property bool shown: width > 0 && height > 0 && (shadow0.x > 0 || shadow1.x > 0 || shadow2.x > 0)

    // A part of the shadow: the given rectangle of this item's coordinates.
    component Strip: ShaderEffect {
        property rect area
        x: area.x
        y: area.y
        width: area.width
        height: area.height
        visible: root.shown && width > 0 && height > 0
        // Drawn once into a texture and redrawn only when the shape or the shadows change: a
        // frame that only moves the surface, or changes something on it, draws the texture.
        layer.enabled: true
        property real corner: root.cornerRadius
        property size itemSize: Qt.size(width, height)
        property vector4d shape: Qt.vector4d(-area.x, -area.y, root.width, root.height)
        property vector4d shadow0: root.shadow0
        property vector4d shadow1: root.shadow1
        property vector4d shadow2: root.shadow2
        fragmentShader: "qrc:/OrvoOS/Kit/Surfaces/ShapeShadow.frag.qsb"
    }

    Strip {
        area: Qt.rect(-root.reach, -root.reach, root.width + 2 * root.reach,
                      root.hollow ? root.reach + root.inset : root.height + 2 * root.reach)
    }
    Strip {
        visible: root.shown && root.hollow
        area: Qt.rect(-root.reach, root.height - root.inset, root.width + 2 * root.reach, root.inset + root.reach)
    }
    Strip {
        visible: root.shown && root.hollow
        area: Qt.rect(-root.reach, root.inset, root.reach + root.inset, root.height - 2 * root.inset)
    }
    Strip {
        visible: root.shown && root.hollow
        area: Qt.rect(root.width - root.inset, root.inset, root.inset + root.reach, root.height - 2 * root.inset)
    }
}
