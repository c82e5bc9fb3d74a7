import QtQuick
import OrvoOS

// A text button, prominent (tint-filled while its window is active) or regular (a faint fill).
// `title` is a localisation key.
Item {
    id: root

    property string title: ""
    property bool prominent: false
    property color tint: ControlLook.accent(KitAppearance.dark)
    property real fontSize: 13
    property int fontWeight: Font.Normal
    property real extraPadding: 0
    readonly property bool pressed: area.pressed
    readonly property bool hovering: area.containsMouse
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property bool filled: ButtonLook.glassFilled(prominent, windowActive)
    readonly property real brightness: ButtonLook.glassBrightness(filled, pressed, hovering, enabled)
    readonly property bool dark: KitAppearance.dark
    // Turning the brightness layer off deletes its items, so that waits for the event loop: the
    // hover delivery that changed the look may still be walking over them.
    property bool layered: false

    signal clicked()

    onBrightnessChanged: {
        if (brightness !== 0)
            layered = true
        else
            Qt.callLater(root.dropLayer)
    }

    function dropLayer() {
        if (brightness === 0)
            layered = false
    }

    implicitWidth: label.implicitWidth + 2 * (10 + extraPadding)
    implicitHeight: label.implicitHeight + 8
    opacity: enabled ? 1 : ControlLook.disabledOpacity

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.clicked()

    Rectangle {
        id: background
        objectName: "glassButtonBackground"
        anchors.fill: parent
        radius: 6
        antialiasing: true
        color: root.filled ? root.tint : Materials.primary(root.dark, ButtonLook.glassFillOpacity(root.pressed, root.hovering, root.enabled))
        border.width: 0.5
        border.color: Materials.primary(root.dark, root.filled ? 0 : 0.08)
        layer.enabled: root.layered
        layer.effect: BrightnessEffect { amount: root.brightness }
        Behavior on color {
            SpringColorAnimation { spring: Springs.controlHighlight }
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: Localization.L(root.title)
        textFormat: Text.PlainText
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        color: root.filled ? "white" : Materials.primary(root.dark)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
