import QtQuick
import OrvoOS

// One app in the Dock: opens the app on click, names it on hover, shows a dot while it runs, hops
// when it starts or stops, tilts under the pointer, can be dragged and has a context menu.
Item {
    id: root

    property string app
    property string title
    property real size: 46
    property bool running: false
    // Some icon of the Dock is being dragged, and which.
    property bool dragging: false
    property string draggedApp
    // The context menu's items, built when it opens.
    property var menu: () => []

    // The pointer dragged the icon past the threshold, in scene coordinates; the drag ended.
    signal dragMoved(point scenePosition)
    signal dragEnded()

    width: size
    height: size

    onRunningChanged: depth.kick(running ? -1 : 1)

    // The icon casts its own shadow, so the press effect adds none. One area takes the press: a
    // click opens the app, a move past 8 points drags the icon instead.
    Item {
        width: root.size
        height: root.size

        PressBounce {
            anchors.fill: parent
            shadow: false
            pressed: area.pressed && !area.dragging

            Item {
                width: root.size
                height: root.size
                scale: depth.hopScale

                // Beneath the icon, which draws itself: where no shader runs, the icon stays.
                ContentShadow {
                    anchors.fill: icon
                    source: icon
                    shadowOpacity: 0.22
                    shadowRadius: 3
                    shadowY: 3
                }
                AppIcon {
                    id: icon
                    app: root.app
                    size: root.size
                    iconParallax: depth.parallax
                }
            }
        }
    }

    DockParallax {
        id: depth
        anchors.fill: parent
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        property point start
        property bool dragging: false

        Accessible.role: Accessible.Button
        onPressed: mouse => {
            start = Qt.point(mouse.x, mouse.y)
            dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed || (!dragging && Math.hypot(mouse.x - start.x, mouse.y - start.y) < 8))
                return
            dragging = true
            root.dragMoved(mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: {
            if (dragging)
                root.dragEnded()
        }
        onCanceled: {
            if (dragging)
                root.dragEnded()
            dragging = false
        }
        onClicked: {
            if (!dragging && root.draggedApp !== root.app)
                SystemState.windows.open(root.app)
        }
    }

    ContextMenuRegion {
        anchors.fill: parent
        menuLayer: 1
        items: root.menu
    }

    Rectangle {
        objectName: "runningDot"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.size + 7 - height
        width: 3.5
        height: 3.5
        radius: 1.75
        color: Materials.primary(SystemState.preferences.isDark, 0.8)
        opacity: root.running ? 1 : 0
        Behavior on opacity { SpringNumberAnimation { spring: DockSprings.runningDot } }
    }

    DockLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -27
        text: root.title
        shown: area.containsMouse && !root.dragging
    }
}
