import QtQuick
import OrvoOS

// The button of dialogs and sheets. A prominent one is filled with the accent colour, or red when
// destructive, while its window is active; the others take a faint fill that darkens while
// pressed. `title` is a localisation key; the caller may stretch the button wider than its label.
Item {
    id: root

    property string title: ""
    property bool prominent: false
    // Only a prominent button shows it.
    property bool destructive: false
    readonly property bool pressed: area.pressed
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property bool filled: ButtonLook.glassFilled(prominent, windowActive)
    readonly property real brightness: ButtonLook.glassBrightness(filled, pressed, false, enabled)
    readonly property bool dark: SystemState.preferences.isDark
    readonly property real horizontalPadding: 14

    signal clicked()

    implicitWidth: Math.max(label.implicitWidth + 2 * horizontalPadding, 64)
    implicitHeight: label.implicitHeight + 9
    opacity: enabled ? 1 : ControlLook.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.clicked()

    Item {
        anchors.fill: parent
        layer.enabled: root.brightness !== 0
        layer.effect: BrightnessEffect { amount: root.brightness }

        Rectangle {
            objectName: "dialogButtonBackground"
            anchors.fill: parent
            radius: 6
            antialiasing: true
            color: root.filled ? (root.destructive ? ControlLook.destructive : ControlLook.accent(root.dark))
                               : Materials.primary(root.dark, ButtonLook.dialogFillOpacity(root.pressed))
            border.width: 0.5
            border.color: Materials.primary(root.dark, root.filled ? 0 : 0.08)
        }

        Text {
            id: label
            objectName: "dialogButtonLabel"
            anchors.centerIn: parent
            width: Math.max(parent.width - 2 * root.horizontalPadding, 0)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L(root.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: root.prominent ? Font.DemiBold : Font.Normal
            color: root.filled ? "white" : Materials.primary(root.dark)
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
