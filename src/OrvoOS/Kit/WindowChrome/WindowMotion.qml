import QtQuick
import OrvoOS

// Tells the window that `target`'s picture changes every frame while `moving` holds, so that the
// window draws its content straight rather than redrawing a picture of it every frame; it stops
// when this item goes. `target` is set once, and draws within its bounds.
Item {
    id: root

    property Item target: parent
    property bool moving: false
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome

    function report(moving) {
        const reportTo = chrome
        if (reportTo && target)
            reportTo.setMoving(target, moving)
    }

    onMovingChanged: report(moving)
    onChromeChanged: report(moving)
    Component.onCompleted: report(moving)
    Component.onDestruction: report(false)
}
