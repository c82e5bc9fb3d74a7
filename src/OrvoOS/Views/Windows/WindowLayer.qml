import QtQuick
import OrvoOS

// The desktop layer that holds every window, stacked by the system's z-order, with the snap
// preview behind them. Its coordinates are desktop coordinates (below the menu bar).
//
// Each window's material blurs what lies behind it: the desktop and the windows further back that
// it overlaps. Both are drawn once at half resolution into pictures that change only when they do,
// so dragging a window redraws its own blur from them and nothing else.
Item {
    id: windowLayer

    // The wallpaper and the icons under every window: an item beside this layer, with the same
    // origin as the layer's parent.
    property Item desktop: null

    WindowLayerModel {
        id: windows
        system: SystemState
        clock: Clock
    }

    component Picture: ShaderEffectSource {
        visible: false
        textureSize: Qt.size(Math.ceil(windowLayer.width / 2), Math.ceil(windowLayer.height / 2))
    }

    Picture {
        id: desktopPicture
        sourceItem: windowLayer.desktop
        sourceRect: Qt.rect(windowLayer.x, windowLayer.y, windowLayer.width, windowLayer.height)
    }

    // Whether two frames come near enough for one to show in the other's blur, shadows included.
    function near(a, b) {
        const reach = 48
        return a.x - reach < b.x + b.width && b.x - reach < a.x + a.width
            && a.y - reach < b.y + b.height && b.y - reach < a.y + a.height
    }

    // What the snap preview's material blurs: the desktop, which is all that lies behind it.
    Item {
        id: desktopBehind
        anchors.fill: parent
        visible: false

        ShaderEffect {
            anchors.fill: parent
            property var source: desktopPicture
        }
    }

    // Where a dragged window will land: a pane of the ultra-thin material, lightened and edged.
    Item {
        id: preview

        objectName: "snapPreview"

        readonly property string zone: SystemState.windows.tiling.snapZone
        // Kept after the zone clears, so the preview fades out where it stood.
        property rect frame
        onZoneChanged: if (zone !== "") frame = SystemState.windows.tiling.snapFrame(zone)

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

        MaterialFill {
            anchors.fill: parent
            radius: preview.zone === "full" ? 0 : 14
            source: desktopBehind
            dark: SystemState.preferences.isDark
            reduceTransparency: SystemState.preferences.reduceTransparency
        }

        Rectangle {
            anchors.fill: parent
            radius: preview.zone === "full" ? 0 : 14
            color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.45)
        }
    }

    Repeater {
        id: slots
        model: windows
        delegate: WindowSlot {}
    }

    // One window with what its material blurs.
    component WindowSlot: Item {
        id: slot

        required property string windowKey
        required property int stackIndex
        required property bool isFront
        required property bool closing
        // The window as the windows in front of it see it, and where it is drawn.
        readonly property alias picture: picture
        readonly property rect frame: window.drawnFrame
        readonly property bool shown: !window.controller.state.isMinimized

        width: windowLayer.width
        height: windowLayer.height
        z: stackIndex

        WindowBudget {
            id: budget
            focused: slot.isFront
            minimized: window.controller.state.isMinimized
        }

        // What this window's material blurs: the desktop, then the windows behind it.
        Item {
            id: behind
            anchors.fill: parent
            visible: false

            ShaderEffect {
                anchors.fill: parent
                property var source: desktopPicture
            }
            Repeater {
                model: slots.count

                ShaderEffect {
                    required property int index
                    // A WindowSlot; held untyped, since a cast to the inline component yields null here.
                    readonly property var other: slots.itemAt(index)

                    anchors.fill: parent
                    z: other ? other.stackIndex : 0
                    // Not `visible`, which reads false inside the hidden `behind`.
                    readonly property bool shows: other !== null && other.stackIndex < slot.stackIndex
                                                  && other.shown && windowLayer.near(other.frame, slot.frame)
                    visible: shows
                    // A hidden quad holds no picture: a window changing in front of this one must
                    // not mark this blur for redrawing.
                    property var source: shows ? other.picture : desktopPicture
                }
            }
        }

        // Declared before the window: a picture keeps the item it shows tied to the host window,
        // and the picture must let go of it first when the layer is torn down.
        Picture {
            id: picture
            sourceItem: window
        }

        AppWindow {
            id: window
            anchors.fill: parent
            windowKey: slot.windowKey
            renderBudget: budget.budget
            backdrop: behind
            closing: slot.closing
        }
    }
}
