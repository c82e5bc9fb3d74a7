import QtQuick
import OrvoOS

// Carries one file in a drag across the window, shown as its icon under the pointer; folder drop
// targets take it. The owner of the pointer starts it once the pointer has moved far enough from
// the press, moves it with the pointer and ends it on the release (points in scene coordinates).
//
//   FileDrag { id: carry; url: item.url }   ...   carry.start(p); carry.move(p); carry.finish()
Item {
    id: fileDrag

    property url url
    readonly property bool dragging: ghost.Drag.active

    function start(point) {
        const window = fileDrag.Window.window
        if (!window || url.toString() === "")
            return
        ghost.parent = window.contentItem
        move(point)
        ghost.Drag.active = true
    }
    function move(point) {
        ghost.x = point.x - ghost.width / 2
        ghost.y = point.y - ghost.height / 2
    }
    // Drops where the pointer is; true when a target took the file.
    function finish() {
        if (!ghost.Drag.active)
            return false
        const action = ghost.Drag.drop()
        ghost.parent = fileDrag
        return action !== Qt.IgnoreAction
    }
    function cancel() {
        ghost.Drag.cancel()
        ghost.Drag.active = false
        ghost.parent = fileDrag
    }

    Component.onDestruction: if (ghost.Drag.active) cancel()

    FileIconItem {
        id: ghost

        // What folder drop targets read: the file the drag carries.
        readonly property var fileUrls: [fileDrag.url]

        objectName: "fileDragImage"
        width: 41
        height: 41
        z: 1000
        visible: Drag.active
        url: fileDrag.url
        enabled: false
        Drag.dragType: Drag.Internal
        Drag.keys: ["text/uri-list"]
        Drag.supportedActions: Qt.MoveAction | Qt.CopyAction
        Drag.hotSpot: Qt.point(width / 2, height / 2)
    }
}
