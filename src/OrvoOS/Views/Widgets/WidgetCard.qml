import QtQuick
import OrvoOS

// The card every widget wears: a rounded tile of material under the tile tint, or filled with a
// top-to-bottom gradient when given one, with a faint rim and a soft shadow.
Item {
    id: root

    // Two colours, top then bottom; none for the material tile.
    property var gradientColors: []
    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool tinted: gradientColors.length === 2
    readonly property real radius: 13

    ShapeShadow {
        anchors.fill: parent
        cornerRadius: root.radius
        shadowOpacity: 0.12
        shadowRadius: 8
        shadowY: 2
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: !root.tinted
        color: Materials.fill(Materials.Regular, root.dark)
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: !root.tinted
        color: Materials.blurTileTint(root.dark)
    }
    Rectangle {
        objectName: "widgetSky"
        anchors.fill: parent
        radius: root.radius
        visible: root.tinted
        gradient: Gradient {
            GradientStop { position: 0; color: root.tinted ? root.gradientColors[0] : "transparent" }
            GradientStop { position: 1; color: root.tinted ? root.gradientColors[1] : "transparent" }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.5
        border.color: Materials.primary(root.dark, 0.08)
    }
}
