import QtQuick
import OrvoOS

// The content area of a window: the app view its key names, loaded by address so that a view not
// built into this program leaves the area empty. It adds no frame, padding or background.
Item {
    id: root

    property string windowKey

    Loader {
        id: loader
        objectName: "windowContentLoader"
        anchors.fill: parent
        source: WindowContentViews.viewFor(root.windowKey)
        active: source.toString() !== ""
    }
}
