import QtQuick
import OrvoOS

// The Dock: a glass bar holding one icon per Dock app, a thin divider and the Trash. Dragging the
// divider up or down resizes the icons; dragging an icon moves it to another slot, or out of the
// Dock.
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
        dark: SystemState.preferences.isDark
        reduceTransparency: SystemState.preferences.reduceTransparency
        // While a window folds into the Dock outside full screen, the backdrop beneath the
        // windows shows the glass instead.
        opacity: SystemState.dock.dockSwallowing && !root.inFullScreen ? 0 : 1
    }

    // One row per app that can stand in the Dock, so an icon keeps its state as it moves.
    Repeater {
        model: dock.allApps
        DockIcon {
            required property string modelData
            readonly property int slot: dock.apps.indexOf(modelData)
            objectName: "dockIcon-" + modelData
            visible: slot >= 0
            x: slot >= 0 ? dock.slotCenters[slot] - root.iconSize / 2 : 0
            y: root.rowBottom - height
            app: modelData
            title: dock.title(modelData)
            size: root.iconSize
            running: dock.running.indexOf(modelData) >= 0
            dragging: dock.dragApp !== ""
            draggedApp: dock.dragApp
            opacity: dock.dragApp === modelData ? 0 : 1
            menu: () => dock.menu(modelData)
            onDragMoved: point => dock.moveDrag(modelData, point.x, point.y)
            onDragEnded: dock.endDrag()
            // The other icons slide aside as the dragged one's slot moves.
            Behavior on x {
                enabled: dock.dragApp !== "" && !DockState.resizing
                SpringNumberAnimation { spring: DockSprings.slotShift }
            }
        }
    }

    Rectangle {
        id: divider
        x: dock.dividerX
        y: root.rowBottom - 0.125 * root.iconSize - height
        width: DesktopSpace.dockDividerWidth
        height: 0.75 * root.iconSize
        radius: width / 2
        color: Materials.primary(SystemState.preferences.isDark, DockState.resizing ? 0.5 : 0.22)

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
        objectName: "dockTrash"
        x: dock.slotCenters[dock.apps.length] - root.iconSize / 2
        y: root.rowBottom - height
        size: root.iconSize
        count: FileOperations.trashCount
        takeDrop: urls => dock.dropOnTrash(urls)
        menu: () => dock.trashMenu()
        onClicked: dock.openTrash()
    }

    // The dragged icon, over the row: it follows the pointer sideways and upwards, never below its
    // slot, and shows "Remove" while releasing would take it out of the Dock.
    Column {
        id: ghost
        objectName: "dockGhost"
        readonly property real centerX: root.mapFromItem(null, dock.dragX, 0).x
        readonly property real centerY: root.rowBottom - root.iconSize / 2 - 8 + dock.dragLift
                                        - (dock.removeArmed ? 13 : 0)
        visible: dock.dragApp !== ""
        enabled: false
        spacing: 6
        x: centerX - width / 2
        y: centerY - height / 2
        Behavior on x {
            enabled: dock.committing
            SpringNumberAnimation { spring: DockSprings.ghostSettle }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: removeText.implicitWidth + 16
            height: dock.removeArmed ? removeText.implicitHeight + 6 : 0
            opacity: dock.removeArmed ? 1 : 0
            scale: dock.removeArmed ? 1 : 0.8
            transformOrigin: Item.Bottom
            visible: dock.removeArmed
            Behavior on opacity { SpringNumberAnimation { spring: DockSprings.removeLabel } }
            Behavior on scale { SpringNumberAnimation { spring: DockSprings.removeLabel } }

            GlassShape {
                anchors.fill: parent
                radius: 5.5
                clear: false
                dark: SystemState.preferences.isDark
                reduceTransparency: SystemState.preferences.reduceTransparency
            }
            Text {
                id: removeText
                objectName: "dockRemoveLabel"
                anchors.centerIn: parent
                text: Localization.L("Remove")
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Materials.primary(SystemState.preferences.isDark)
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.iconSize
            height: root.iconSize
            scale: 1.08
            opacity: dock.removeArmed ? 0.75 : 1
            Behavior on opacity { SpringNumberAnimation { spring: DockSprings.removeLabel } }

            ContentShadow {
                anchors.fill: ghostIcon
                source: ghostIcon
                shadowOpacity: 0.25
                shadowRadius: 4.8
                shadowY: 4
            }
            AppIcon {
                id: ghostIcon
                app: dock.dragApp
                size: root.iconSize
            }
        }
    }
}
