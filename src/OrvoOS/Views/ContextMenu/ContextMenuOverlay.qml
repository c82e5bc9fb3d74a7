import QtQuick
import OrvoOS

// Draws the open context menu over the whole desktop, next to its point and kept on screen. While
// a menu is open a click anywhere outside it, or Escape, closes it; the click reaches nothing else.
// Right presses and Control-clicks pass to the router beneath, which closes or replaces the menu.
Item {
    id: overlay

    readonly property bool open: ContextMenuCenter.open
    // What the open menu frosts over: the desktop beneath this overlay.
    property Item backdrop: null
    // The last measured menu, kept from one menu to the next.
    property size menuSize: Qt.size(0, 0)
    readonly property point place: MenuPlacement.clamped(mapFromItem(null, ContextMenuCenter.location),
                                                         menuSize, Qt.size(width, height))

    MouseArea {
        objectName: "menuCatcher"
        anchors.fill: parent
        visible: overlay.open
        acceptedButtons: Qt.LeftButton
        onPressed: mouse => mouse.accepted = !(mouse.modifiers & Qt.MetaModifier)
        onClicked: ContextMenuCenter.close()
    }

    Loader {
        id: shown
        objectName: "contextMenu"
        active: false
        x: overlay.place.x
        y: overlay.place.y
        visible: opacity > 0
        opacity: overlay.open ? 1 : 0
        Behavior on opacity {
            SpringNumberAnimation { spring: Springs.controlHighlight }
        }
        onLoaded: overlay.menuSize = Qt.size(item.width, item.height)

        sourceComponent: Component {
            MenuList {
                menu: ContextMenuCenter.menuModel()
                maxHeight: MenuPlacement.maxHeight(overlay.height)
                backdrop: overlay.backdrop
                origin: overlay.place
                screen: Qt.size(overlay.width, overlay.height)
                onWidthChanged: overlay.menuSize = Qt.size(width, height)
                onHeightChanged: overlay.menuSize = Qt.size(width, height)
            }
        }
    }

    // Every menu shown is a new list, even at the same point, so nothing of the last one stays open.
    Connections {
        target: ContextMenuCenter
        function onIdChanged() {
            shown.active = false
            shown.active = true
        }
    }

    MenuEscape {
        enabled: overlay.open
        onEscaped: ContextMenuCenter.close()
    }
}
