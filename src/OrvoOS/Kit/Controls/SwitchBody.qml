import QtQuick
import OrvoOS

// An on/off switch. The caller owns the value: it binds `isOn` and applies `toggled`.
Item {
    id: root

    property bool isOn: false
    property color tint: ControlLook.accent(KitAppearance.dark)
    // Localisation key of the label on the leading side; empty shows the track alone.
    property string label: ""
    property bool labelShown: true
    readonly property bool pressed: input.pressed

    readonly property real trackW: 32
    readonly property real trackH: 19
    readonly property real inset: 2
    readonly property real knobSize: trackH - 2 * inset
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property bool dark: KitAppearance.dark

    signal toggled(bool value)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    function perform(dx, dy) {
        if (!root.enabled)
            return
        const value = SwitchGesture.valueAfter(root.isOn, dx, dy, root.LayoutMirroring.enabled)
        if (value !== root.isOn)
            root.toggled(value)
    }

    Row {
        id: row
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.labelShown && root.label !== ""
            text: Localization.L(root.label)
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Materials.primary(root.dark)
        }

        Item {
            id: track
            objectName: "switchTrack"
            width: root.trackW
            height: root.trackH
            opacity: root.enabled ? 1 : ControlLook.disabledOpacity

            Accessible.role: Accessible.Button
            Accessible.name: Localization.L(root.label)
            Accessible.description: Localization.L(root.isOn ? "On" : "Off")
            Accessible.onPressAction: root.perform(0, 0)

            Rectangle {
                objectName: "switchFill"
                anchors.fill: parent
                radius: height / 2
                antialiasing: true
                color: root.isOn ? ControlLook.tintFor(root.tint, root.windowActive)
                                 : Materials.primary(root.dark, root.dark ? 0.22 : 0.14)
                Behavior on color {
                    SpringColorAnimation { spring: Springs.switchToggle }
                }
            }

            Rectangle {
                // The knob's soft shadow, drawn under it.
                x: knob.x
                y: knob.y + 0.5
                width: knob.width
                height: knob.height
                radius: width / 2
                scale: knob.scale
                color: Qt.rgba(0, 0, 0, 0.22)
            }

            Rectangle {
                id: knob
                objectName: "switchKnob"
                width: root.knobSize
                height: root.knobSize
                radius: width / 2
                y: root.inset
                x: (root.isOn !== root.LayoutMirroring.enabled) ? root.trackW - root.inset - width : root.inset
                color: "white"
                scale: input.pressed ? 0.92 : 1
                antialiasing: true
                Behavior on x {
                    SpringNumberAnimation { spring: Springs.switchToggle }
                }
                Behavior on scale {
                    SpringNumberAnimation { spring: Springs.switchPress }
                }
            }

            MouseArea {
                id: input
                anchors.fill: parent
                property point start
                onPressed: mouse => {
                    // The track is a capsule: its rounded ends do not take the pointer.
                    const r = height / 2
                    const cx = Math.min(Math.max(mouse.x, r), width - r)
                    if (Math.hypot(mouse.x - cx, mouse.y - r) > r) {
                        mouse.accepted = false
                        return
                    }
                    start = Qt.point(mouse.x, mouse.y)
                }
                onReleased: mouse => root.perform(mouse.x - start.x, mouse.y - start.y)
            }
        }
    }
}
