import QtQuick
import OrvoOS

// A symbol button of the browser chrome: its soft backdrop shows while the pointer is over it or
// it is pressed. Drawn for the chrome's own appearance, which a private window keeps dark.
Item {
    id: root

    property string symbol
    property bool dark: false
    property real diameter: 22
    property real symbolSize: 12
    property int symbolWeight: Font.DemiBold
    property real turn: 0
    property color tint: Materials.primary(root.dark)
    property spring turnSpring

    signal clicked()

    implicitWidth: diameter
    implicitHeight: diameter
    opacity: enabled ? 1 : ControlLook.disabledIconOpacity

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    GlassIconBackground {
        anchors.fill: parent
        shown: ButtonLook.iconBackgroundVisible(root.enabled, false, area.containsMouse, area.pressed)
        dark: root.dark
    }

    Symbol {
        anchors.centerIn: parent
        name: root.symbol
        size: root.symbolSize
        weight: root.symbolWeight
        color: root.tint
        rotation: root.turn
        Behavior on rotation { SpringNumberAnimation { spring: root.turnSpring } }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
