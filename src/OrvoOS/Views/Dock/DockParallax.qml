import QtQuick
import OrvoOS

// The hop and tilt of a Dock icon. kick(sign) starts a hop (up for −1, down for +1) that runs
// about 0.88 s; a new kick starts it over. While the pointer is over the icon it tilts towards it.
// Icons read the result from parallax and hopScale.
Item {
    id: root

    property real hop: 0
    property real sign: -1
    property real tiltX: 0
    property real tiltY: 0
    readonly property bool hopping: hopAnimation.running
    readonly property size parallax: Qt.size(tiltX, tiltY + hop * sign)
    readonly property real hopScale: 1 + Math.abs(hop) * 0.04

    function kick(direction) {
        sign = direction
        hopAnimation.restart()
    }

    Behavior on tiltX { SpringNumberAnimation { spring: DockSprings.parallax } }
    Behavior on tiltY { SpringNumberAnimation { spring: DockSprings.parallax } }

    SequentialAnimation {
        id: hopAnimation
        PropertyAction { target: root; property: "hop"; value: 0 }
        NumberAnimation { target: root; property: "hop"; to: 1.6; duration: 200; easing.type: Easing.OutBack }
        NumberAnimation { target: root; property: "hop"; to: -0.5; duration: 280; easing.type: Easing.InOutQuad }
        NumberAnimation { target: root; property: "hop"; to: 0; duration: 400; easing.type: Easing.OutBack }
    }

    HoverHandler {
        onPointChanged: {
            if (!hovered)
                return
            root.tiltX = (point.position.x / 40 - 0.7) * 0.9
            root.tiltY = (point.position.y / 40 - 0.7) * 0.9
        }
        onHoveredChanged: {
            if (hovered)
                return
            root.tiltX = 0
            root.tiltY = 0
        }
    }
}
