import QtQuick
import OrvoOS

// The material of pinned page headers and the sub-page bar: the window pane over a live blur of
// `backdrop`, the content scrolling underneath, or the opaque window background while transparency
// is reduced. Where shaders are missing the blur gives way to a flat ultra-thin fill.
Item {
    id: root

    property Item backdrop: null
    // As BackdropBlur's: false for a bar that never moves.
    property bool blurWaitsToSettle: true

    readonly property bool dark: KitAppearance.dark
    readonly property bool opaque: KitAppearance.reduceTransparency

    Rectangle {
        objectName: "pinnedBarMaterial"
        anchors.fill: parent
        visible: root.opaque
        color: PaneStyle.windowBackgroundColor(root.dark)
    }
    BackdropBlur {
        objectName: "pinnedBarBlur"
        anchors.fill: parent
        visible: !root.opaque
        // A bar faded out captures nothing.
        source: root.opacity > 0 && visible ? root.backdrop : null
        radius: 20
        // A blur this wide keeps nothing finer than a quarter of the bar's resolution, so the
        // content scrolling under the bar is captured and blurred at that resolution.
        sampleScale: 0.25
        waitsToSettle: root.blurWaitsToSettle
        corner: 0
        feather: 0
        dark: root.dark
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.opaque
        color: PaneStyle.windowPaneColor(root.dark)
    }
}
