import QtQuick
import OrvoOS

// What lies behind a pinned header or the sub-page bar: the bar's material and the divider over its
// bottom edge, both shown only while the page is scrolled. The material blurs `backdrop`, the
// content that scrolls under the bar.
Item {
    id: bar

    property bool shown: false
    property Item backdrop: null
    // The spring the fades follow; no animation when `animated` is false.
    property spring spring: Springs.pinnedBar
    property bool animated: true

    PinnedBarBackground {
        objectName: "pinnedBarBackground"
        anchors.fill: parent
        backdrop: bar.backdrop
        opacity: bar.shown ? 1 : 0
        Behavior on opacity {
            enabled: bar.animated
            SpringNumberAnimation { spring: bar.spring }
        }
    }

    Rectangle {
        objectName: "pinnedBarDivider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Materials.primary(KitAppearance.dark, 0.1)
        opacity: bar.shown ? 0.6 : 0
        Behavior on opacity {
            enabled: bar.animated
            SpringNumberAnimation { spring: bar.spring }
        }
    }
}
