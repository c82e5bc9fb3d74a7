import QtQuick
import OrvoOS

// The material of pinned page headers and the sub-page bar: the window pane over an ultra-thin
// material, or the opaque window background while transparency is reduced.
Item {
    id: root

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool opaque: SystemState.preferences.reduceTransparency

    Rectangle {
        objectName: "pinnedBarMaterial"
        anchors.fill: parent
        color: root.opaque ? PaneStyle.windowBackgroundColor(root.dark)
                           : Materials.fill(Materials.UltraThin, root.dark)
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.opaque
        color: PaneStyle.windowPaneColor(root.dark)
    }
}
