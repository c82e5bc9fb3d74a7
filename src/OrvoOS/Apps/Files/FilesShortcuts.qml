import QtQuick
import OrvoOS

// The Files window's own keys. They act only while Files is the front app and neither a dialog
// nor a text field has the keys. Move to Trash is the Edit command's key (EditCommands), which
// reaches Files while it is in front: a key bound twice would be ambiguous and do nothing.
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
