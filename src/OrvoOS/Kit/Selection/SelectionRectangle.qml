import QtQuick
import OrvoOS

// The translucent marquee of a rubber-band selection. Place it at the top-left corner of the area
// whose coordinates rect is measured in (e.g. as the top layer filling it) and move rect with the
// drag. It shows at once and fades out, in place, when shown turns false.
Item {
    id: marquee

    property rect rect
    property bool shown: false

    x: Math.min(rect.x, rect.x + rect.width)
    y: Math.min(rect.y, rect.y + rect.height)
    width: Math.abs(rect.width)
    height: Math.abs(rect.height)
    visible: opacity > 0

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.55, 0.55, 0.55, 0.25)
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0.85, 0.85, 0.85, 0.7)
    }

    states: State {
        name: "hidden"
        when: !marquee.shown
        PropertyChanges { target: marquee; opacity: 0 }
    }
    // Only hiding animates.
    transitions: Transition {
        to: "hidden"
        SpringNumberAnimation { property: "opacity"; spring: Springs.selectionFade }
    }
}
