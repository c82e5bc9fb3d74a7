import QtQuick
import OrvoOS

// A continuous slider over a closed range. The caller owns `value` and applies `moved`;
// `editingChanged` reports when an edit begins (true) and ends (false).
Item {
    id: root

    property real value: 0
    property real lower: 0
    property real upper: 1
    // Fill colour; unset uses the accent colour.
    property color tint: ControlLook.accent(KitAppearance.dark)
    property bool isDragging: false

    readonly property real knob: 17
    readonly property real trackHeight: 4
    readonly property real fraction: SliderMapping.fractionOf(value, lower, upper)
    readonly property real travel: Math.max(0, strip.width - knob)
    readonly property real knobX: travel * fraction
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property bool dark: KitAppearance.dark

    signal moved(real value)
    signal editingChanged(bool editing)

    implicitWidth: 120
    implicitHeight: 24

    Accessible.role: Accessible.Slider
    Accessible.description: Localization.LF("%lld percent", [SliderMapping.percent(root.fraction)])
    Accessible.onIncreaseAction: root.moved(SliderMapping.incremented(root.value, root.lower, root.upper))
    Accessible.onDecreaseAction: root.moved(SliderMapping.decremented(root.value, root.lower, root.upper))

    // Never narrower than 40, so the knob always has room to travel.
    Item {
        id: strip
        width: Math.max(40, root.width)
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.enabled ? 1 : ControlLook.disabledOpacity

        Rectangle {
            objectName: "sliderTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: strip.width
            height: root.trackHeight
            radius: height / 2
            color: Materials.primary(root.dark, root.dark ? 0.22 : 0.14)
        }

        Rectangle {
            objectName: "sliderFill"
            anchors.verticalCenter: parent.verticalCenter
            width: root.knobX + root.knob / 2
            height: root.trackHeight
            radius: height / 2
            color: ControlLook.tintFor(root.tint, root.windowActive)
        }

        Rectangle {
            // Shadow under the knob.
            x: root.knobX
            y: (strip.height - root.knob) / 2 + 0.5
            width: root.knob
            height: root.knob
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        Rectangle {
            objectName: "sliderKnob"
            x: root.knobX
            y: (strip.height - root.knob) / 2
            width: root.knob
            height: root.knob
            radius: width / 2
            antialiasing: true
            color: root.isDragging ? Qt.rgba(0.94, 0.94, 0.94, 1) : "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, root.dark ? 0.25 : 0.12)
        }

        SliderInput {
            objectName: "sliderInput"
            anchors.fill: parent
            inset: root.knob / 2

            onDragged: fraction => {
                if (!root.isDragging) {
                    root.isDragging = true
                    root.editingChanged(true)
                }
                root.moved(SliderMapping.valueAt(fraction, root.lower, root.upper))
            }
            onFinished: fraction => {
                const given = fraction !== undefined
                if (given && !root.isDragging)
                    root.editingChanged(true)
                if (given)
                    root.moved(SliderMapping.valueAt(fraction, root.lower, root.upper))
                if (given || root.isDragging)
                    root.editingChanged(false)
                root.isDragging = false
            }
        }

        NoWindowDrag {
            anchors.fill: parent
        }
    }
}
