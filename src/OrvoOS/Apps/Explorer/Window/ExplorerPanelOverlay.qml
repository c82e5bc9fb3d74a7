import QtQuick
import OrvoOS

// A panel hung at the window's top-right corner over a catcher that fills the window: a click
// outside the panel only closes it and reaches nothing below.
Item {
    id: overlay

    property bool open: false
    property spring spring
    default property alias panel: slot.data

    signal dismiss()

    visible: overlay.open || slot.opacity > 0

    MouseArea {
        objectName: "explorerPanelCatcher"
        anchors.fill: parent
        enabled: overlay.open
        acceptedButtons: Qt.AllButtons
        onClicked: overlay.dismiss()
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: slot
        anchors.top: parent.top
        anchors.topMargin: 83.5
        anchors.right: parent.right
        anchors.rightMargin: 10
        width: childrenRect.width
        height: childrenRect.height
        transformOrigin: Item.TopRight
        opacity: overlay.open ? 1 : 0
        scale: overlay.open ? 1 : 0.95
        Behavior on opacity { SpringNumberAnimation { spring: overlay.spring } }
        Behavior on scale { SpringNumberAnimation { spring: overlay.spring } }
    }
}
