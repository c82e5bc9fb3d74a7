import QtQuick
import OrvoOS

// Makes its content a button: the whole rectangle takes the click, and a press dims it.
Item {
    id: root

    default property alias content: holder.data
    readonly property bool pressed: area.pressed
    readonly property bool hovering: area.containsMouse

    signal clicked()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.pressed ? 0.85 : 1
        layer.enabled: root.pressed
        layer.effect: BrightnessEffect { amount: -0.12 }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
