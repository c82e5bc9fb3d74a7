import QtQuick
import OrvoOS

// The file panel as the user meets it, filling its picker window: in mode save the name bar on
// top; the sidebar; and the main column of toolbar, column header, list and footer. Outside the
// focused window every accent turns grey, and Return and Escape do nothing to the panel; inside
// it, Return runs the default button and Escape cancels, unless a name is being edited in place,
// whose field owns both keys.
FocusScope {
    id: view

    property FolderPickerPanel panel

    readonly property bool active: WindowEnvironment.windowActive
    readonly property bool saving: !!panel && panel.mode === "save"
    readonly property color accent: ControlLook.tintFor(colors.accent, active)
    readonly property bool renaming: !!panel && panel.renaming.toString() !== ""

    property SidebarPalette colors: SidebarPalette {
        dark: SystemState.preferences.isDark
    }

    // The panel's keys reach it only while the keyboard is inside it: the name field's in mode
    // save, the panel's own otherwise.
    function takeKeys() {
        if (!active || activeFocus || !panel)
            return
        if (saving)
            panel.saveNameFocused = true
        else
            forceActiveFocus()
    }

    Component.onCompleted: {
        panel.show()
        takeKeys()
    }
    onActiveChanged: takeKeys()

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: view.active && !view.renaming && !!view.panel && view.panel.canFinish
        onActivated: view.panel.accept()
    }

    Shortcut {
        sequence: "Escape"
        enabled: view.active && !view.renaming && !!view.panel
        onActivated: view.panel.cancel()
    }

    Rectangle {
        anchors.fill: parent
        color: PaneStyle.windowBackgroundColor(view.colors.dark)
    }

    Column {
        anchors.fill: parent

        FilePanelSaveNameBar {
            visible: view.saving
            width: parent.width
            height: visible ? implicitHeight : 0
            panel: view.panel
            colors: view.colors
            accent: view.accent
        }

        FilePanelDivider {
            visible: view.saving
            width: parent.width
            colors: view.colors
        }

        Row {
            width: parent.width
            height: parent.height - (view.saving ? 41 : 0)

            FilePanelSidebar {
                objectName: "filePanelSidebar"
                width: implicitWidth
                height: parent.height
                panel: view.panel
                colors: view.colors
                accent: view.accent
            }

            FilePanelDivider {
                vertical: true
                height: parent.height
                colors: view.colors
            }

            Rectangle {
                id: main
                width: parent.width - 153 - 1
                height: parent.height
                color: Materials.controlBackground(view.colors.dark)

                Column {
                    anchors.fill: parent

                    FilePanelToolbar {
                        width: parent.width
                        height: implicitHeight
                        panel: view.panel
                        colors: view.colors
                        accent: view.accent
                    }

                    FilePanelDivider {
                        width: parent.width
                        colors: view.colors
                        strength: 0.6
                    }

                    FilePanelHeader {
                        width: parent.width
                        height: implicitHeight
                        colors: view.colors
                    }

                    FilePanelList {
                        width: parent.width
                        height: parent.height - 44 - 1 - 22 - 1 - 46
                        panel: view.panel
                        colors: view.colors
                        accent: view.accent
                        onPressed: view.takeKeys()
                    }

                    FilePanelDivider {
                        width: parent.width
                        colors: view.colors
                        strength: 0.6
                    }

                    FilePanelFooter {
                        width: parent.width
                        height: implicitHeight
                        panel: view.panel
                        colors: view.colors
                        accent: view.accent
                    }
                }
            }
        }
    }
}
