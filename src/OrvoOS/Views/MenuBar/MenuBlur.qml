import QtQuick
import OrvoOS

// The backdrop of a dropdown: a frosted blur of `source` under the translucent material's colour
// (an opaque fill when transparency is reduced), then a tint for the appearance. Without a source,
// or where shaders are unavailable, the material's plain fill stands alone.
Item {
    id: root

    // What lies behind the panel: an item that is never one of its ancestors.
    property Item source: null

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool reduceTransparency: SystemState.preferences.reduceTransparency

    MaterialFill {
        anchors.fill: parent
        material: Materials.UltraThin
        source: root.source
        dark: root.dark
        reduceTransparency: root.reduceTransparency
        flatColor: root.reduceTransparency ? PaneStyle.windowBackgroundColor(root.dark)
                                           : Materials.fill(Materials.UltraThin, root.dark)
    }
    Rectangle {
        anchors.fill: parent
        color: root.dark ? Qt.rgba(0.12, 0.12, 0.12, 0.45) : Qt.rgba(1, 1, 1, 0.4)
    }
}
