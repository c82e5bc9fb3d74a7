import QtQuick
import OrvoOS

// Carries one file in a drag across the window, shown as its icon under the pointer. The file
// travels as the system's file drags do (SceneFileDrag), so every target that takes files takes
// it. The owner of the pointer starts it once the pointer has moved far enough from the press,
// moves it with the pointer and ends it on the release (points in scene coordinates).
//
//   FileDrag { id: carry; url: item.url }   ...   carry.start(p); carry.move(p); carry.finish()
Item {
    id: fileDrag

    property url url
    readonly property bool dragging: scene.active

    function start(point) {
        if (url.toString() !== "")
            scene.start(fileDrag, [url], point)
    }
    function move(point) {
        scene.moveTo(point)
    }
    // Drops where the pointer is; true when a target took the file.
    function finish() {
        return scene.drop()
    }
    function cancel() {
        scene.cancel()
    }

    SceneFileDrag {
        id: scene
    }

    FileIconItem {
        objectName: "fileDragImage"
        parent: fileDrag.Window.window ? fileDrag.Window.window.contentItem : fileDrag
        width: 41
        height: 41
        z: 1000
        visible: scene.active
        x: scene.position.x - width / 2
        y: scene.position.y - height / 2
        url: fileDrag.url
        enabled: false
    }
}
