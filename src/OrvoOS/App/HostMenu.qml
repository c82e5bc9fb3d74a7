import QtQuick
import QtQuick.Controls.Fusion
import OrvoOS

// The host application's menu. The host window has no menu bar on Linux, so F10, as in other
// Linux applications, opens the host's commands in the window's top-left corner: the Edit menu
// and the system's menu, each row with its shortcut. It wears the host's plain desktop look, not
// the simulated system's, in the system's light or dark appearance.
Item {
    id: root

    property HostCommands commands
    readonly property bool opened: menu.opened
    readonly property bool dark: SystemState.preferences.isDark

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

    // The plain desktop palette, light or dark. A popup hands its palette to its rows only when they
    // are made, so each row sets its own text colours too. Text is set per group: setting it for
    // all groups would also set the greyed rows' text.
    component HostLookMenu: Menu {
        palette.window: root.dark ? "#353535" : "#efefef"
        palette.base: root.dark ? "#2b2b2b" : "#ffffff"
        palette.shadow: root.dark ? "#000000" : "#767676"
        delegate: Component { HostLookItem {} }
    }

    component HostLookItem: MenuItem {
        palette.active.text: root.dark ? "#e8e8e8" : "#000000"
        palette.inactive.text: root.dark ? "#e8e8e8" : "#000000"
        palette.disabled.text: root.dark ? "#7c7c7c" : "#bebebe"
    }

    component CommandMenu: HostLookMenu {
        id: commandMenu

        // Which of the host's submenus this is.
        property int index
        readonly property var entry: root.commands ? root.commands.menus[index] : ({ titleKey: "", rows: [] })

        title: Localization.L(entry.titleKey)
        // As wide as the widest row, title and shortcut side by side.
        width: {
            let widest = implicitWidth
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth + leftPadding + rightPadding)
            return widest
        }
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
        MenuSeparator {}
    }

    Component {
        id: command
        HostLookItem {
            id: item

            property var row
            readonly property string shortcutText: row.shortcut
            readonly property color textColor: highlighted ? palette.highlightedText : palette.text

            text: Localization.L(row.titleKey)
            enabled: row.enabled
            // Closed before the command runs: a command may change the rows (Show Desktop changes
            // the focused app), and rebuilding them in the middle of a trigger kept the menu open.
            onTriggered: {
                menu.dismiss()
                root.commands.trigger(row.action)
            }

            contentItem: Item {
                implicitWidth: title.implicitWidth + 32 + keys.implicitWidth
                implicitHeight: Math.max(title.implicitHeight, keys.implicitHeight)

                Text {
                    id: title
                    objectName: "hostMenuRowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    textFormat: Text.PlainText
                    font: item.font
                    color: item.textColor
                }
                Text {
                    id: keys
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.shortcutText
                    textFormat: Text.PlainText
                    font: item.font
                    color: item.textColor
                }
            }
        }
    }

    HostLookMenu {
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
