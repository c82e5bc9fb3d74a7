import QtQuick
import OrvoOS

// The browser window's own keys. Only the front window that is not minimised answers them, so a
// key never reaches two browser windows; they work wherever the focus is in the window, also in the
// page, whose editing keys (Ctrl+A, Ctrl+C, Ctrl+V) none of these take.
Item {
    id: keys

    required property ExplorerWindow window

    component BrowserKey: Shortcut {
        context: Qt.WindowShortcut
        enabled: keys.window.isFront
        // A closed window's view outlives its bindings until it is deleted; a key it still held
        // would make the front window's same key ambiguous, and neither would answer.
        Component.onDestruction: enabled = false
    }

    BrowserKey {
        sequence: "Ctrl+T"
        onActivated: keys.window.commands.newTab()
    }
    BrowserKey {
        sequence: "Ctrl+Shift+T"
        onActivated: keys.window.commands.reopenClosedTab()
    }
    // Focuses the field with its whole address selected, so typing replaces it.
    BrowserKey {
        sequence: "Ctrl+L"
        onActivated: keys.window.model.focusAddress()
    }
    BrowserKey {
        sequence: "Ctrl+F"
        onActivated: keys.window.findBar.show()
    }
    BrowserKey {
        sequence: "Ctrl+R"
        onActivated: keys.window.commands.reload()
    }
    // Plus on the main keys (with Shift on most layouts) and on the numpad, and the key beneath it.
    // A press may match two of these forms, which Qt calls ambiguous: it is still this key.
    BrowserKey {
        sequences: ["Ctrl++", "Ctrl+Shift++", "Ctrl+="]
        onActivated: keys.window.commands.zoomIn()
        onActivatedAmbiguously: keys.window.commands.zoomIn()
    }
    BrowserKey {
        sequence: "Ctrl+-"
        onActivated: keys.window.commands.zoomOut()
    }
    BrowserKey {
        sequence: "Ctrl+0"
        onActivated: keys.window.commands.actualSize()
    }
    // With Shift, a US layout sends the brackets as braces. A keyboard may report both forms of
    // one press, which match this key twice: Qt calls that ambiguous, and it is still this key.
    BrowserKey {
        sequences: ["Ctrl+Shift+]", "Ctrl+}"]
        onActivated: keys.window.commands.selectNextTab(1)
        onActivatedAmbiguously: keys.window.commands.selectNextTab(1)
    }
    BrowserKey {
        sequences: ["Ctrl+Shift+[", "Ctrl+{"]
        onActivated: keys.window.commands.selectNextTab(-1)
        onActivatedAmbiguously: keys.window.commands.selectNextTab(-1)
    }
    BrowserKey {
        sequence: "Ctrl+["
        onActivated: keys.window.commands.back()
    }
    BrowserKey {
        sequence: "Ctrl+]"
        onActivated: keys.window.commands.forward()
    }
    BrowserKey {
        sequence: "Ctrl+;"
        onActivated: keys.window.commands.explorerSettings()
    }
    BrowserKey {
        sequence: "Ctrl+Y"
        onActivated: keys.window.panels.toggleHistory()
    }
    BrowserKey {
        sequence: "Ctrl+Shift+N"
        onActivated: keys.window.commands.newPrivateWindow()
    }
    BrowserKey {
        sequence: "Ctrl+Alt+L"
        onActivated: keys.window.panels.toggleDownloads()
    }
}
