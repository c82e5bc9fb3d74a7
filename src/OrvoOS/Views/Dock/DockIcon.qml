import QtQuick
import Qt5Compat.GraphicalEffects
import OrvoOS

// One app in the Dock: opens the app on click, names it on hover, shows a dot while it runs.
Item {
    id: root

    property string app
    property string title
    property real size: 46
    property bool running: false
    // Some icon of the Dock is being dragged, and which.
    property bool dragging: false
    property string draggedApp

    width: size
    height: size

    // The icon casts its own shadow, so the press effect adds none.
    PressBounceStyle {
        id: press
        width: root.size
        height: root.size
        shadow: false
        onClicked: {
            if (root.draggedApp !== root.app)
                SystemState.open(root.app)
        }

        Item {
            width: root.size
            height: root.size

            DropShadow {
                anchors.fill: icon
                source: icon
                color: Qt.rgba(0, 0, 0, 0.22)
                radius: 4
                samples: 9
                verticalOffset: 3
                cached: true
            }
            AppIcon {
                id: icon
                app: root.app
                size: root.size
                visible: false
            }
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.size + 7 - height
        width: 3.5
        height: 3.5
        radius: 1.75
        color: Materials.primary(SystemState.isDark, 0.8)
        opacity: root.running ? 1 : 0
        Behavior on opacity { SpringNumberAnimation { spring: Springs.dockRunningDot } }
    }

    DockLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -27
        text: root.title
        shown: press.hovering && !root.dragging
    }
}
