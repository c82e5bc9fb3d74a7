import QtQuick
import OrvoOS

// The Trash at the end of the Dock.
Item {
    id: root

    property real size: 46
    property bool full: false

    width: size
    height: size

    TrashIcon {
        size: root.size
        full: root.full
        scale: press.pressed ? 0.94 : 1
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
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
    }
}
