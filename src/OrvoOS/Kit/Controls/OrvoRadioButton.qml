import QtQuick
import OrvoOS

// One radio button. `title` is a localisation key, translated here and only here.
PressableStyle {
    id: root

    property string title: ""
    property bool isOn: false
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property color fill: ControlLook.tintFor(ControlLook.accent(dark), windowActive)
    readonly property bool dark: KitAppearance.dark
    readonly property string text: Localization.L(title)

    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: isOn

    Row {
        spacing: 6
        opacity: root.enabled ? 1 : ControlLook.disabledOpacity

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13

            Rectangle {
                objectName: "radioCircle"
                anchors.fill: parent
                radius: width / 2
                antialiasing: true
                color: root.isOn ? root.fill : Materials.primary(root.dark, root.hovering ? 0.16 : 0.1)
                gradient: root.isOn ? onGradient : null
                border.width: 0.8
                border.color: Materials.primary(root.dark, root.isOn ? 0 : 0.25)

                ColorGradient {
                    id: onGradient
                    base: root.fill
                }
            }

            Rectangle {
                objectName: "radioDot"
                anchors.centerIn: parent
                width: 5
                height: 5
                radius: 2.5
                color: "white"
                scale: root.isOn ? 1 : 0.2
                opacity: root.isOn ? 1 : 0
                Behavior on scale {
                    SpringNumberAnimation { spring: Springs.radioDot }
                }
                Behavior on opacity {
                    SpringNumberAnimation { spring: Springs.radioDot }
                }
            }
        }

        Text {
            objectName: "radioLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Materials.primary(root.dark)
        }
    }
}
