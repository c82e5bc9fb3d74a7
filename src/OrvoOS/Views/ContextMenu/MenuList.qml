import QtQuick
import OrvoOS

// One level of a menu on the menu bar's panel, and beside the row under the pointer the list of
// its open submenu, placed by the same rule at every depth.
Item {
    id: list

    property var menu
    property real maxHeight: Infinity
    // What the panels frost over, submenus' included.
    property Item backdrop: null
    // Where this list's top-left corner stands, and the area the menu stays inside (a zero extent
    // leaves that direction unbounded).
    property point origin
    property size screen
    // The submenu row whose list is open; -1 for none.
    property int openSub: -1

    readonly property var subRow: openSub >= 0 ? rows.itemAt(openSub) : null
    readonly property rect subRowFrame: {
        if (!subRow || subRow.kind !== "submenu")
            return Qt.rect(0, 0, 0, 0)
        // Read so that the frame follows the row's layout.
        void subRow.y
        return subRow.mapToItem(list, 0, 0, subRow.width, subRow.height)
    }
    readonly property size subSize: sub.item ? Qt.size(sub.item.width, sub.item.height) : Qt.size(0, 0)
    readonly property point subPlace: MenuPlacement.subPlace(subRowFrame, panel.width, subSize, origin, screen)

    implicitWidth: panel.implicitWidth
    implicitHeight: panel.implicitHeight
    width: implicitWidth
    height: implicitHeight

    function enter(index, kind) {
        openSub = kind === "submenu" ? index : -1
    }

    onOpenSubChanged: {
        sub.active = false
        sub.active = Qt.binding(() => list.subRowFrame.width > 0)
    }

    MenuPanel {
        id: panel
        objectName: "menuPanel"
        maxHeight: list.maxHeight
        cornerRadius: 7
        backdrop: list.backdrop
        width: implicitWidth
        height: implicitHeight

        Repeater {
            id: rows
            model: list.menu

            Loader {
                id: entry
                required property int index
                required property string kind
                required property string title
                required property bool plainTitle
                required property string shortcut
                required property bool checked
                required property bool available
                required property string iconForm
                required property string iconName
                required property var selected

                objectName: "menuRow"
                width: parent ? parent.width : implicitWidth
                sourceComponent: kind === "separator" ? separatorRow
                               : kind === "tags" ? tagsRow
                               : kind === "submenu" ? submenuRow : commandRow

                Component {
                    id: separatorRow
                    MenuSeparator {}
                }
                Component {
                    id: commandRow
                    IconMenuRow {
                        title: entry.title
                        plainTitle: entry.plainTitle
                        shortcut: entry.shortcut
                        checked: entry.checked
                        available: entry.available
                        iconForm: entry.iconForm
                        iconName: entry.iconName
                        onEntered: list.enter(entry.index, entry.kind)
                        onTriggered: list.menu.activate(entry.index)
                    }
                }
                Component {
                    id: submenuRow
                    SubmenuRow {
                        title: entry.title
                        icon: entry.iconForm === "symbol" ? entry.iconName : ""
                        open: list.openSub === entry.index
                        onEntered: list.enter(entry.index, entry.kind)
                    }
                }
                Component {
                    id: tagsRow
                    TagDotsRow {
                        selected: entry.selected
                        onEntered: list.enter(entry.index, entry.kind)
                        onToggled: tag => list.menu.toggleTag(entry.index, tag)
                    }
                }
            }
        }
    }

    // A fresh list for every submenu that opens, so its own submenus start closed. It stays
    // invisible until it has a size, then stands at its final place.
    Loader {
        id: sub
        objectName: "submenu"
        active: list.subRowFrame.width > 0
        x: list.subPlace.x
        y: list.subPlace.y
        opacity: list.subSize.width === 0 && list.subSize.height === 0 ? 0 : 1
        // By address: a list cannot name its own type inside itself.
        source: "MenuList.qml"
        onLoaded: {
            item.menu = list.menu.submenu(list.openSub)
            item.maxHeight = Qt.binding(() => list.maxHeight)
            item.backdrop = Qt.binding(() => list.backdrop)
            item.origin = Qt.binding(() => Qt.point(list.origin.x + list.subPlace.x, list.origin.y + list.subPlace.y))
            item.screen = Qt.binding(() => list.screen)
            fadeIn.start()
        }
        SpringNumberAnimation {
            id: fadeIn
            target: sub.item
            property: "opacity"
            from: 0
            to: 1
            spring: Springs.submenuFade
        }
    }
}
