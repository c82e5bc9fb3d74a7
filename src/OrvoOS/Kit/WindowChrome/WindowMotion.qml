import QtQuick
import OrvoOS

// Tells the window that the content changes in every frame while `moves` holds; it stops when
// this item goes.
Item {
    id: root

    property bool moves: false
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome

    onMovesChanged: if (chrome) chrome.setMoving(root, moves)
    onChromeChanged: if (chrome) chrome.setMoving(root, moves)
    Component.onCompleted: if (chrome) chrome.setMoving(root, moves)
    Component.onDestruction: if (chrome) chrome.setMoving(root, false)
}
