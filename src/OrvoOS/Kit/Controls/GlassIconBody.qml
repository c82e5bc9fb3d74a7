import QtQuick
import OrvoOS

// A square icon button whose rounded background shows only on hover or press, or always when
// `alwaysVisible`.
Item {
    id: root

    property string symbol: ""
    property real diameter: 24
    property real symbolSize: 13
    property bool alwaysVisible: false
    // A symbol that changes arrives on a spring of this response (seconds), or eased when 0.
    property real symbolResponse: 0
    readonly property bool pressed: area.pressed
    readonly property bool hovering: area.containsMouse
    readonly property bool backgroundVisible: ButtonLook.iconBackgroundVisible(enabled, alwaysVisible, hovering, pressed)
    // The system's appearance, unless the surface it stands on keeps one of its own.
    property bool dark: KitAppearance.dark

    signal clicked()

    implicitWidth: diameter
    implicitHeight: diameter
    opacity: enabled ? 1 : ControlLook.disabledIconOpacity

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    GlassIconBackground {
        objectName: "iconButtonBackground"
        anchors.fill: parent
        shown: root.backgroundVisible
        alwaysVisible: root.alwaysVisible
        dark: root.dark
    }

    Item {
        anchors.fill: parent
        layer.enabled: root.pressed
        layer.effect: BrightnessEffect { amount: -0.12 }

        ReplacingSymbol {
            anchors.centerIn: parent
            name: root.symbol
            size: root.symbolSize
            arrivalResponse: root.symbolResponse
            color: Materials.primary(root.dark)
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
