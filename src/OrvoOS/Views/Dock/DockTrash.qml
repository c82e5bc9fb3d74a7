import QtQuick
import OrvoOS

// The Trash at the end of the Dock.
Item {
    id: root

    property real size: 46
    property bool full: false

    signal clicked()

    width: size
    height: size

    TrashIcon {
        size: root.size
        full: root.full
        scale: press.pressed ? 0.94 : 1
        Behavior on scale { NumberAnimation { duration: Motion.duration(0.39, 0.37); easing: Motion.easing(0.39, 0.37) } }
    }

    DockLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -27
        text: Localization.L("Trash")
        shown: press.containsMouse
    }

    MouseArea {
        id: press
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
