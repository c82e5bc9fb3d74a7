import QtQuick
import QtQuick.Templates as T
import OrvoOS

// The host application's menu. The host window has no menu bar on Linux, so F10, as in other
// Linux applications, opens the host's commands in the window's top-left corner: the Edit menu
// and the system's menu, each row with its shortcut. It wears the system's own menu look: the
// frosted panel over `backdrop`, its rows, separators and highlight.
Item {
    id: root

    property HostCommands commands
    // What the panels frost over: the host window's content, never an ancestor of the menu.
    property Item backdrop: null
    readonly property bool opened: menu.opened

    function toggle() {
        if (menu.opened)
            menu.dismiss()
        else {
            menu.popup(0, 0)
            // Opened from the keyboard: the arrows and Return go on from the first submenu.
            menu.currentIndex = 0
        }
    }

    Shortcut {
        sequence: "F10"
        context: Qt.ApplicationShortcut
        enabled: root.commands !== null
        onActivated: root.toggle()
    }

    component KitMenu: T.Menu {
        id: kitMenu

        padding: 4
        overlap: 4
        // As wide as the widest row, and never narrower than the system's menus.
        width: {
            let widest = 187
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth + leftPadding + rightPadding)
            return widest
        }
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        delegate: Component { KitMenuItem {} }

        contentItem: ListView {
            implicitHeight: contentHeight
            model: kitMenu.contentModel
            interactive: false
            currentIndex: kitMenu.currentIndex
            spacing: 1
        }
        background: MenuPanel {
            backdrop: root.backdrop
        }
    }

    // A row: the kit's row frame, its title, and the shortcut or the submenu's chevron.
    component KitMenuItem: T.MenuItem {
        id: item

        property string shortcutText

        implicitWidth: contentItem.implicitWidth
        implicitHeight: contentItem.implicitHeight
        padding: 0
        opacity: enabled ? 1 : 0.4

        contentItem: MenuRowFrame {
            title: item.text
            plainTitle: true
            highlighted: item.highlighted && item.enabled
            trailing: [
                Text {
                    visible: item.shortcutText.length > 0
                    text: item.shortcutText
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: item.highlighted ? Qt.rgba(1, 1, 1, 0.8)
                                            : PaneStyle.secondaryColor(SystemState.preferences.isDark)
                },
                Symbol {
                    visible: item.subMenu !== null
                    name: "chevron.right"
                    size: 8.5
                    weight: Font.DemiBold
                    color: item.highlighted ? "white" : Materials.primary(SystemState.preferences.isDark)
                }
            ]
        }
    }

    component CommandMenu: KitMenu {
        // Which of the host's submenus this is.
        property int index
        readonly property var entry: root.commands ? root.commands.menus[index] : ({ titleKey: "", rows: [] })

        title: Localization.L(entry.titleKey)
        onEntryChanged: fill()
        Component.onCompleted: fill()

        // The rows change with the focused app or a handler; the menu is rebuilt whole.
        function fill() {
            while (count > 0)
                takeItem(0).destroy()
            for (const row of entry.rows) {
                if (row.separatorBefore)
                    addItem(separator.createObject(contentItem))
                addItem(command.createObject(contentItem, { row: row }))
            }
        }
    }

    Component {
        id: separator
        T.MenuSeparator {
            padding: 0
            implicitWidth: contentItem.implicitWidth
            implicitHeight: contentItem.implicitHeight
            contentItem: MenuSeparator {}
        }
    }

    Component {
        id: command
        KitMenuItem {
            property var row

            text: Localization.L(row.titleKey)
            shortcutText: row.shortcut
            enabled: row.enabled
            // Closed before the command runs: a command may change the rows (Show Desktop changes
            // the focused app), and rebuilding them in the middle of a trigger kept the menu open.
            onTriggered: {
                menu.dismiss()
                root.commands.trigger(row.action)
            }
        }
    }

    KitMenu {
        id: menu
        objectName: "hostMenu"

        CommandMenu {
            objectName: "hostMenuEdit"
            index: 0
        }
        CommandMenu {
            objectName: "hostMenuSystem"
            index: 1
        }
    }
}
