import QtQuick
import OrvoOS

// Makes its content a button with the press effect: the whole rectangle takes the click, also
// where the content is transparent, and pressing it bounces the content.
Item {
    id: root

    property bool shadow: true
    default property alias content: bounce.content
    readonly property bool pressed: area.pressed
    readonly property bool hovering: area.containsMouse

    signal clicked()

    implicitWidth: bounce.implicitWidth
    implicitHeight: bounce.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    PressBounce {
        id: bounce
        anchors.fill: parent
        pressed: area.pressed
        shadow: root.shadow
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
