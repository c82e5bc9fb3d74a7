import QtQuick
import OrvoOS

// One of the host's materials, ultra-thin to thick, filling a rounded rectangle: a live blur of
// `source` (an item behind this one, never one of its ancestors) under the material's colour.
// Without a source, with reduced transparency or on the software renderer, which runs no shaders,
// `flatColor` fills the shape alone.
Item {
    id: root

    property int material: Materials.UltraThin
    property Item source: null
    property real radius: 0
    property bool dark: false
    property bool reduceTransparency: false
    property color flatColor: Materials.fill(material, dark)
    // Lower while the surface moves: a window being dragged blurs at reduced resolution.
    property real sampleScale: 0.5

    readonly property bool blurred: frost.item !== null && frost.item.shaded

    // Built only while shown: a hidden surface keeps no live capture of what lies behind it.
    Loader {
        id: frost
        objectName: "materialBlur"
        anchors.fill: parent
        active: root.visible && root.source !== null && !root.reduceTransparency
                && GraphicsInfo.api !== GraphicsInfo.Software
        sourceComponent: BackdropBlur {
            source: root.source
            radius: 24
            corner: root.radius
            feather: 0
            dark: root.dark
            sampleScale: root.sampleScale
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        color: root.blurred ? Materials.fill(root.material, root.dark) : root.flatColor
    }
}
