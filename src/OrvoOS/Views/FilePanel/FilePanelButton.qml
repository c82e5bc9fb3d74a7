import QtQuick
import OrvoOS

// A footer button of the file panel: the prominent one filled with the accent, the others with a
// faint fill. It dims a little and springs smaller while pressed, and a disabled one is faded and
// takes no clicks.
Item {
    id: button

    property string text
    property bool prominent: false
    property SidebarPalette colors
    property color accent: colors.accent

    signal clicked()

    implicitWidth: label.implicitWidth + 31
    implicitHeight: label.implicitHeight + 10
    opacity: enabled ? 1 : 0.4

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.clicked()

    PressBounce {
        anchors.fill: parent
        pressed: area.pressed && button.enabled
        shadow: false

        Item {
            anchors.fill: parent
            layer.enabled: area.pressed
            layer.effect: BrightnessEffect { amount: -0.08 }

            Rectangle {
                objectName: "panelButtonFill"
                anchors.fill: parent
                radius: 6
                antialiasing: true
                color: button.prominent ? button.accent : PaneStyle.primaryColor(button.colors.dark, 0.1)
            }

            Text {
                id: label
                anchors.centerIn: parent
                text: Localization.L(button.text)
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: button.prominent ? Font.DemiBold : Font.Normal
                color: button.prominent ? "white" : button.colors.primary
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
