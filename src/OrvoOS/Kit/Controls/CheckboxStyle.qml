import QtQuick
import OrvoOS

// A square checkbox with its label beside it. The caller owns `checked` and applies `toggled`;
// `title` is a localisation key.
Item {
    id: root

    property bool checked: false
    property string title: ""
    property color tint: ControlLook.accent(KitAppearance.dark)
    readonly property color fill: ControlLook.tintFor(tint, WindowEnvironment.windowActive)
    readonly property bool dark: KitAppearance.dark

    signal toggled(bool value)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.CheckBox
    Accessible.name: label.text
    Accessible.checked: root.checked
    Accessible.onToggleAction: root.toggled(!root.checked)
    Accessible.onPressAction: root.toggled(!root.checked)

    Row {
        id: row
        spacing: 6
        opacity: root.enabled ? 1 : ControlLook.disabledOpacity

        Rectangle {
            objectName: "checkboxBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            radius: 3
            antialiasing: true
            color: root.checked ? root.fill : Materials.primary(root.dark, 0.1)
            border.width: 0.8
            border.color: Materials.primary(root.dark, root.checked ? 0 : 0.25)
            Behavior on color {
                SpringColorAnimation { spring: Springs.controlHighlight }
            }

            Symbol {
                objectName: "checkboxMark"
                anchors.centerIn: parent
                name: "checkmark"
                size: 7.5
                weight: Font.ExtraBold
                color: "white"
                opacity: root.checked ? 1 : 0
                Behavior on opacity {
                    SpringNumberAnimation { spring: Springs.controlHighlight }
                }
            }
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L(root.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Materials.primary(root.dark)
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
    }
}
