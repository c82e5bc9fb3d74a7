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

    PressBounceStyle {
        id: press
        width: root.size
        height: root.size
        shadow: false
        onClicked: root.clicked()

        TrashIcon {
            size: root.size
            full: root.full
        }
    }

    DockLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -27
        text: Localization.L("Trash")
        shown: press.hovering
    }
}
