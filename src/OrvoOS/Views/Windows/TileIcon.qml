import QtQuick
import OrvoOS

// A layout's picture: a rounded outline holding its pieces, the window's own piece strong and
// the neighbours' light.
Item {
    id: icon

    property string layout
    readonly property bool dark: SystemState.preferences.isDark

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1.6
        border.color: PaneStyle.primaryColor(icon.dark, 0.8)
    }

    Repeater {
        model: TileIcons.pieces(icon.layout, icon.width, icon.height)

        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: 1.5
            color: PaneStyle.primaryColor(icon.dark, modelData.main ? 0.85 : 0.3)
        }
    }
}
