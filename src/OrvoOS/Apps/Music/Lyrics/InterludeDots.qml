import QtQuick
import OrvoOS

// Three dots that breathe in an instrumental gap, drawn from a snapshot of their levels (the
// dots' opacities, leading dot first), the group's scale about its leading edge and its opacity.
Row {
    id: dots

    property var snapshot: ({ dots: [0, 0, 0], scale: 1, opacity: 0 })

    spacing: 10
    scale: dots.snapshot.scale
    transformOrigin: Item.Left
    opacity: dots.snapshot.opacity
    visible: opacity > 0

    Repeater {
        model: 3

        Rectangle {
            required property int index
            objectName: "interludeDot"
            width: 12
            height: 12
            radius: 6
            color: PaneStyle.primaryColor(true, dots.snapshot.dots[index])
        }
    }
}
