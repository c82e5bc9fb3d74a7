import QtQuick
import OrvoOS

// The bar of a playback position: a faint capsule as wide as it is laid out and exactly as high
// as `height`, filled from the leading edge by `fraction` (clamped to 0…1; not a number reads 0).
Item {
    id: rail

    property real fraction: 0
    property real fillOpacity: 0.75
    readonly property real shownFraction: isNaN(fraction) ? 0 : Math.min(Math.max(fraction, 0), 1)
    readonly property bool dark: KitAppearance.dark

    implicitHeight: 4

    Rectangle {
        objectName: "railTrack"
        anchors.fill: parent
        radius: height / 2
        color: PaneStyle.primaryColor(rail.dark, 0.18)
    }

    // The fill is the same capsule cut off at the fraction, so its leading end stays round and
    // its trailing edge straight.
    Item {
        objectName: "railFill"
        width: rail.width * rail.shownFraction
        height: rail.height
        clip: true

        Rectangle {
            width: rail.width
            height: rail.height
            radius: height / 2
            color: PaneStyle.primaryColor(rail.dark, rail.fillOpacity)
        }
    }
}
