import QtQuick
import OrvoOS

// Hands the window the view for the trailing end of its title bar; it goes when this item goes.
Item {
    id: root

    property Component trailing: null
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome

    onTrailingChanged: if (chrome) chrome.setTrailing(root, trailing)
    onChromeChanged: if (chrome) chrome.setTrailing(root, trailing)
    Component.onCompleted: if (chrome) chrome.setTrailing(root, trailing)
    Component.onDestruction: if (chrome) chrome.setTrailing(root, null)
}
