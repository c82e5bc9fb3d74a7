import QtQuick
import OrvoOS

// The time in large digits inside a ring of 60 ticks whose fading notch follows the seconds. It
// moves once a second while `running`, and stands still otherwise.
WidgetCard {
    id: root

    property alias running: clock.running

    objectName: "clockWidget"
    width: 126
    height: 126

    WidgetClock {
        id: clock
        objectName: "widgetClock"
        use24Hour: SystemState.preferences.use24Hour
    }

    ClockRing {
        objectName: "clockRing"
        anchors.fill: parent
        second: clock.second
        color: Materials.primary(root.dark)
    }

    Text {
        objectName: "clockTime"
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: clock.text
        textFormat: Text.PlainText
        color: Materials.primary(root.dark)
        font.pixelSize: Math.round(63 * 0.92)
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(63 * 0.92 / 2)
    }
}
