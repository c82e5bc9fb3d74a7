import QtQuick
import OrvoOS

// The desktop layer that holds every window, stacked by the system's z-order, with the snap
// preview behind them. Its coordinates are desktop coordinates (below the menu bar).
Item {
    id: windowLayer

    WindowLayerModel {
        id: windows
        system: SystemState
    }

    // Where a dragged window will land.
    Item {
        id: preview

        readonly property string zone: SystemState.windows.snapZone
        // Kept after the zone clears, so the preview fades out where it stood.
        property rect frame
        onZoneChanged: if (zone !== "") frame = SystemState.windows.snapFrame(zone)

        z: -1
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        visible: opacity > 0
        opacity: zone !== "" ? 1 : 0
        scale: zone !== "" ? 1 : 0.96

        Behavior on opacity { SpringNumberAnimation { spring: SystemSprings.snapPreview } }
        Behavior on scale { SpringNumberAnimation { spring: SystemSprings.snapPreview } }
        Behavior on x { SpringNumberAnimation { spring: SystemSprings.snapPreview } }
        Behavior on y { SpringNumberAnimation { spring: SystemSprings.snapPreview } }
        Behavior on width { SpringNumberAnimation { spring: SystemSprings.snapPreview } }
        Behavior on height { SpringNumberAnimation { spring: SystemSprings.snapPreview } }

        Rectangle {
            anchors.fill: parent
            radius: preview.zone === "full" ? 0 : 14
            color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.45)
        }
    }

    Repeater {
        model: windows

        Item {
            id: slot

            required property string windowKey
            required property int stackIndex
            required property bool isFront
            required property bool closing

            width: windowLayer.width
            height: windowLayer.height
            z: stackIndex

            WindowBudget {
                id: budget
                focused: slot.isFront
                minimized: window.controller.state.isMinimized
            }

            AppWindow {
                id: window
                anchors.fill: parent
                windowKey: slot.windowKey
                renderBudget: budget.budget
                closing: slot.closing
            }
        }
    }
}
