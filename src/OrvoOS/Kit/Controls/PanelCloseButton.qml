import QtQuick
import OrvoOS

// The round close button of floating panels. Escape presses the front panel's button once the
// focused field has left the key alone.
Item {
    id: root

    readonly property bool hover: area.containsMouse
    readonly property bool dark: KitAppearance.dark

    signal clicked()

    implicitWidth: 24
    implicitHeight: 24

    Accessible.role: Accessible.Button
    Accessible.name: Localization.L("Close")
    Accessible.onPressAction: root.clicked()

    PanelEscape {
        onPressed: root.clicked()
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: Materials.primary(root.dark, root.hover ? 0.13 : 0.08)
        opacity: root.enabled ? 1 : ControlLook.disabledIconOpacity

        Symbol {
            anchors.centerIn: parent
            name: "xmark"
            size: 9.5
            weight: Font.Bold
            color: Materials.primary(root.dark, 0.55)
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => {
            // Only the circle takes the pointer.
            if (Math.hypot(mouse.x - width / 2, mouse.y - height / 2) > width / 2)
                mouse.accepted = false
        }
        onClicked: root.clicked()
    }
}
