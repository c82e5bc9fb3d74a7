import QtQuick
import OrvoOS

// The press effect on any content: it shrinks to 0.94 while `pressed` and springs back on release,
// both with the press spring. With `shadow` it casts a black drop shadow in its own shape that
// tightens while pressed. The caller supplies `pressed`.
Item {
    id: root

    property bool pressed: false
    property bool shadow: true
    default property alias content: holder.data

    // 0 released, 1 pressed; only a change of `pressed` animates, and the spring carries it past
    // both ends.
    property real depth: pressed ? 1 : 0
    Behavior on depth {
        NumberAnimation { duration: MotionKit.pressSpring.duration; easing: MotionKit.pressSpring.easing }
    }

    readonly property real shadowOpacity: shadow ? 0.18 - 0.10 * depth : 0
    readonly property real shadowRadius: 4 - 2.5 * depth
    readonly property real shadowY: 2 - 1.5 * depth

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: body

        objectName: "pressBounceBody"
        anchors.fill: parent
        scale: 1 - 0.06 * root.depth

        ContentShadow {
            objectName: "pressBounceShadow"
            anchors.fill: parent
            source: holder
            shadowOpacity: root.shadowOpacity
            shadowRadius: root.shadowRadius
            shadowY: root.shadowY
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }
}
