import QtQuick
import OrvoOS

// The plain push button of settings forms and small panels. `title` is a localisation key.
Item {
    id: root

    property string title: ""
    readonly property bool pressed: area.pressed
    readonly property bool hover: area.containsMouse
    readonly property bool dark: KitAppearance.dark

    signal clicked()

    implicitWidth: label.implicitWidth + 17
    implicitHeight: label.implicitHeight + 5
    opacity: enabled ? 1 : 0.4

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.clicked()

    Rectangle {
        objectName: "formButtonBackground"
        anchors.fill: parent
        radius: 6
        antialiasing: true
        color: Materials.primary(root.dark, ButtonLook.formFillOpacity(root.pressed, root.hover, root.enabled))
        border.width: 0.5
        border.color: Materials.primary(root.dark, 0.08)
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: Localization.L(root.title)
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Materials.primary(root.dark)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
