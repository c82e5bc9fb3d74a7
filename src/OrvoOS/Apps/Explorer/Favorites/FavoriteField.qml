import QtQuick
import OrvoOS

// A one-line field with a rounded border, as the start page's form and renames use it.
Rectangle {
    id: root

    property alias prompt: field.prompt
    property alias text: field.text
    property alias focused: field.focused
    property real fontSize: 12
    readonly property bool dark: SystemState.preferences.isDark

    signal edited(string text)
    signal submitted()

    implicitWidth: 120
    implicitHeight: Math.ceil(fontSize * 1.9)
    radius: 5
    antialiasing: true
    color: Materials.controlBackground(dark)
    border.width: 1
    border.color: field.editing ? ControlLook.accent(dark) : Materials.primary(dark, 0.18)

    OrvoTextField {
        id: field
        objectName: "favoriteFieldInput"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        font.pointSize: root.fontSize * 0.75
        onEdited: text => root.edited(text)
        onSubmitted: root.submitted()
    }
}
