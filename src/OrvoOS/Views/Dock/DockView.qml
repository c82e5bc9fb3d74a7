import QtQuick
import OrvoOS

// The Dock: a glass bar holding one icon per Dock app, a thin divider and the Trash. Dragging the
// divider up or down resizes the icons.
Item {
    id: root

    // What the glass blurs: the layers beneath the Dock.
    property Item backdrop
    property bool inFullScreen: false
    readonly property alias hovered: hover.hovered
    readonly property alias controller: dock
    readonly property real iconSize: dock.iconSize
    // The row sits on the bottom inset; everything in it is bottom-aligned.
    readonly property real rowBottom: height - DesktopSpace.dockBottomInset

    width: dock.width
    height: dock.height

    DockController {
        id: dock
        system: SystemState
    }

    HoverHandler {
        id: hover
    }

    // Hits anywhere on the glass stay with the Dock, gaps between icons included.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    DockSurface {
        anchors.fill: parent
        source: root.backdrop
        radius: DesktopSpace.dockCornerRadius
        blur: 40
        dark: SystemState.isDark
        reduceTransparency: SystemState.reduceTransparency
        // While a window folds into the Dock outside full screen, the backdrop beneath the
        // windows shows the glass instead.
        opacity: SystemState.dockSwallowing && !root.inFullScreen ? 0 : 1
    }

    Repeater {
        model: dock.apps
        DockIcon {
            required property string modelData
            required property int index
            x: dock.slotCenters[index] - root.iconSize / 2
            y: root.rowBottom - height
            app: modelData
            title: dock.title(modelData)
            size: root.iconSize
            running: dock.running.indexOf(modelData) >= 0
            dragging: dock.dragApp !== ""
            draggedApp: dock.dragApp
            opacity: dock.dragApp === modelData ? 0 : 1
        }
    }

    Rectangle {
        id: divider
        x: dock.dividerX
        y: root.rowBottom - 0.125 * root.iconSize - height
        width: DesktopSpace.dockDividerWidth
        height: 0.75 * root.iconSize
        radius: width / 2
        color: Materials.primary(SystemState.isDark, DockState.resizing ? 0.5 : 0.22)

        MouseArea {
            id: resizeArea
            anchors.centerIn: parent
            width: 18
            height: root.iconSize
            cursorShape: Qt.SizeVerCursor
            preventStealing: true
            property real startY: 0
            property bool moved: false

            onPressed: mouse => {
                startY = mapToItem(null, mouse.x, mouse.y).y
                moved = false
            }
            onPositionChanged: mouse => {
                const dy = mapToItem(null, mouse.x, mouse.y).y - startY
                if (!moved && Math.abs(dy) < 1)
                    return
                moved = true
                dock.resizeBy(dy)
            }
            onReleased: dock.endResize()
            onCanceled: dock.endResize()
        }
    }

    DockTrash {
        x: dock.slotCenters[dock.apps.length] - root.iconSize / 2
        y: root.rowBottom - height
        size: root.iconSize
        full: FilesModel.trashCount > 0
        onClicked: dock.openTrash()
    }
}
