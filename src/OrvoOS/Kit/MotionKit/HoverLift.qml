import QtQuick
import OrvoOS

// The hover effect for cards: while the pointer is over it the content grows to `hoverScale`,
// rises by `rise` points and casts a deeper shadow, springing with the hover spring both ways.
// The shadow is drawn for a rounded rectangle of `cornerRadius`, the shape of the artwork and
// cards it lifts; at rest it is drawn from one picture that a grid of them shares.
Item {
    id: root

    // The scale while hovered (the item's own `scale` stays the caller's).
    property real hoverScale: 1.04
    property real rise: 3
    property real cornerShadow: 0.18
    property real cornerRadius: 0
    readonly property bool hovering: hover.hovered
    default property alias content: body.data

    // The resting shadow's blur radius and offset.
    readonly property real restingRadius: 8
    readonly property real restingY: 4

    // 0 resting, 1 hovered.
    property real lift: hovering ? 1 : 0
    Behavior on lift {
        NumberAnimation { duration: MotionKit.hoverSpring.duration; easing: MotionKit.hoverSpring.easing }
    }

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    HoverHandler {
        id: hover
    }

    Item {
        id: lifted

        objectName: "hoverLiftBody"
        width: root.width
        height: root.height
        y: -root.rise * root.lift
        scale: 1 + (root.hoverScale - 1) * root.lift

        // At rest the shadow comes from a shared picture, so a grid of still cards draws no
        // shadow of its own; the live shadow takes over while the card lifts.
        RestingShadow {
            id: restingShadow

            objectName: "hoverLiftRestingShadow"
            anchors.fill: parent
            visible: root.lift === 0 && restingShadow.drawable
            cornerRadius: root.cornerRadius
            shadowOpacity: root.cornerShadow
            shadowRadius: root.restingRadius
            shadowY: root.restingY
        }

        ShapeShadow {
            objectName: "hoverLiftShadow"
            visible: !restingShadow.visible
            // Offsets and blur are the unscaled ones, as if the shadow were cast after scaling.
            anchors.fill: parent
            cornerRadius: root.cornerRadius
            shadowOpacity: root.cornerShadow + 0.12 * root.lift
            shadowRadius: (root.restingRadius + 8 * root.lift) / lifted.scale
            shadowY: (root.restingY + 5 * root.lift) / lifted.scale
        }

        Item {
            id: body
            anchors.fill: parent
        }
    }
}
