import QtQuick
import OrvoOS

// The Text Editor's keys, only while its window is the front one and no dialog or panel has the
// keys. The formatting keys read the selection's format when pressed; Ctrl with the plus key
// arrives as "+" or, without Shift, as "=".
Item {
    id: keys

    property TextDocument current

    readonly property bool free: SystemState.windows.focusedApp === "textEdit" && !ConfirmCenter.hasRequest
                                 && FolderPickerCenter.panel === null
    readonly property RichTextController editor: TextEditModel.editor

    component EditorKey: Shortcut {
        context: Qt.WindowShortcut
        enabled: keys.free
    }

    EditorKey {
        sequence: "Ctrl+N"
        onActivated: TextEditModel.newDocument()
    }
    EditorKey {
        sequence: "Ctrl+S"
        onActivated: {
            if (keys.current)
                TextEditModel.save(keys.current)
        }
    }
    EditorKey {
        sequence: "Ctrl+B"
        onActivated: {
            if (keys.editor)
                keys.editor.toggle(RichTextController.Trait.bold, !TextEditModel.format.bold)
        }
    }
    EditorKey {
        sequence: "Ctrl+I"
        onActivated: {
            if (keys.editor)
                keys.editor.toggle(RichTextController.Trait.italic, !TextEditModel.format.italic)
        }
    }
    EditorKey {
        sequence: "Ctrl+U"
        onActivated: {
            if (keys.editor)
                keys.editor.setUnderline(!TextEditModel.format.underline)
        }
    }
    EditorKey {
        sequences: ["Ctrl++", "Ctrl+="]
        onActivated: {
            if (keys.editor)
                keys.editor.setSize(TextEditModel.format.size + 1)
        }
    }
    EditorKey {
        sequence: "Ctrl+-"
        onActivated: {
            if (keys.editor)
                keys.editor.setSize(TextEditModel.format.size - 1)
        }
    }
}
