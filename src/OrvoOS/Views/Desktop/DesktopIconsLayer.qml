import QtQuick
import OrvoOS

// The Desktop folder's icons over the whole desktop, the menu-bar strip included. Its empty parts
// take no clicks, so they reach the wallpaper; a rubber band on the wallpaper selects the icons it
// touches.
Item {
    id: layer

    // Kept free at the bottom for the Dock.
    readonly property real bottomInset: SystemState.preferences.dock.dockIconSize + 36 + 10

    Binding {
        target: DesktopFolder
        property: "layerSize"
        value: Qt.size(layer.width, layer.height)
    }
    Binding {
        target: DesktopFolder
        property: "bottomInset"
        value: layer.bottomInset
    }

    Connections {
        target: SystemState.pages
        // A released band leaves the selection as it is.
        function onDesktopSelectionChanged() {
            const band = SystemState.pages.desktopSelection
            if (band.x !== 0 || band.y !== 0 || band.width !== 0 || band.height !== 0)
                DesktopFolder.selectIn(band)
        }
    }

    SceneFileDrag {
        id: sceneDrag
    }

    Repeater {
        model: DesktopFolder.icons
        DesktopIcon {
            fileDrag: sceneDrag
            onDragBegan: ghost.url = url
        }
    }

    // The dragged picture follows the pointer over everything else.
    FileIconItem {
        id: ghost
        objectName: "desktopDragGhost"
        parent: layer.Window.window ? layer.Window.window.contentItem : layer
        z: 1000
        visible: sceneDrag.active
        width: 49.5
        height: 49.5
        opacity: 0.7
        x: sceneDrag.position.x - width / 2
        y: sceneDrag.position.y - height / 2
    }
}
