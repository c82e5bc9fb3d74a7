import QtQuick
import OrvoOS

// The content area of a window: the app view its key names, loaded by address so that a view not
// built into this program leaves the area empty. It adds no frame, padding or background.
// A picker window shows the file panel of the pending request, and only while the request's window
// key is its own; each request's panel is a fresh view.
Item {
    id: root

    property string windowKey
    // The window is closing: its view goes at once, as the window's own row would.
    property bool closing: false

    readonly property bool picker: root.windowKey.startsWith("filePicker:")

    Loader {
        id: loader
        objectName: "windowContentLoader"
        anchors.fill: parent
        source: WindowContentViews.viewFor(root.windowKey)
        active: source.toString() !== "" && !root.closing
    }

    Repeater {
        model: root.picker && FolderPickerCenter.windowKey === root.windowKey && FolderPickerCenter.panel
               ? [FolderPickerCenter.panel] : []

        FolderPickerPanelView {
            required property FolderPickerPanel modelData

            width: root.width
            height: root.height
            panel: modelData
        }
    }
}
