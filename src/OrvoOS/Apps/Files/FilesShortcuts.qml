import QtQuick
import OrvoOS

// The Files window's own keys. They act only while Files is the front app and neither a dialog
// nor a text field has the keys.
Item {
    id: keys

    property FilesNavigation navigation

    readonly property bool free: SystemState.windows.focusedApp === "files" && !ConfirmCenter.hasRequest
                                 && FolderPickerCenter.panel === null
                                 && !navigation.isTextEntry(keys.Window.activeFocusItem)

    component FilesKey: Shortcut {
        context: Qt.WindowShortcut
        enabled: keys.free
    }

    FilesKey {
        sequence: "Ctrl+Shift+N"
        onActivated: keys.navigation.newFolder()
    }
    FilesKey {
        sequence: "Ctrl+Backspace"
        onActivated: keys.navigation.trashSelection()
    }
    FilesKey {
        sequence: "Ctrl+Up"
        onActivated: keys.navigation.up()
    }
    FilesKey {
        sequence: "Ctrl+["
        onActivated: keys.navigation.back()
    }
    FilesKey {
        sequence: "Ctrl+]"
        onActivated: keys.navigation.forward()
    }
    FilesKey {
        sequence: "Ctrl+Down"
        onActivated: keys.navigation.openSelection()
    }
    FilesKey {
        sequence: "Ctrl+R"
        onActivated: keys.navigation.showOriginal()
    }
    FilesKey {
        sequence: "Ctrl+I"
        onActivated: keys.navigation.getInfo()
    }
}
