import QtQuick
import OrvoOS

// The name shown above a Dock icon while the pointer is over it, on settled glass.
Item {
    id: root

    property string text
    property bool shown: false

    implicitWidth: label.implicitWidth + 17
    implicitHeight: label.implicitHeight + 7
    width: implicitWidth
    height: implicitHeight
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.9
    transformOrigin: Item.Bottom
    visible: opacity > 0
    Behavior on opacity { SpringNumberAnimation { spring: DockSprings.label } }
    Behavior on scale { SpringNumberAnimation { spring: DockSprings.label } }

    GlassShape {
        anchors.fill: parent
        radius: 5.5
        clear: false
        dark: SystemState.preferences.isDark
        reduceTransparency: SystemState.preferences.reduceTransparency
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Medium
        color: Materials.primary(SystemState.preferences.isDark)
    }
}
