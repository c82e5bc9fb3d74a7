import QtQuick
import OrvoOS

// Tells the window that the content hides all of it with opaque pixels while `covers` holds; it
// stops when this item goes.
Item {
    id: root

    property bool covers: false
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome

    onCoversChanged: if (chrome) chrome.setCovering(root, covers)
    onChromeChanged: if (chrome) chrome.setCovering(root, covers)
    Component.onCompleted: if (chrome) chrome.setCovering(root, covers)
    Component.onDestruction: if (chrome) chrome.setCovering(root, false)
}
