import QtQuick
import OrvoOS

// Renders each costly interface piece once while the boot screen covers the desktop, so that the
// first real menu, field, slider, switch and button draw at once. Out of reach of input.
Column {
    id: root

    property string text: ""
    property bool switchOn: false
    property real value: 0.5

    spacing: 12
    enabled: false
    Accessible.ignored: true

    MenuPanel {
        anchors.horizontalCenter: parent.horizontalCenter
        cornerRadius: 7
        Text {
            text: " "
            textFormat: Text.PlainText
            height: 24
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: card.implicitWidth + 24
        implicitHeight: card.implicitHeight + 24
        width: implicitWidth
        height: implicitHeight

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 18
        }

        Column {
            id: card
            x: 12
            y: 12
            spacing: 8

            OrvoTextField {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                height: 24
                font.pointSize: 11.5 * 0.75
                text: root.text
                onEdited: value => root.text = value
            }
            GlassSlider {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                value: root.value
                onMoved: value => root.value = value
            }
            SwitchBody {
                anchors.horizontalCenter: parent.horizontalCenter
                label: ""
                labelShown: false
                isOn: root.switchOn
                tint: Qt.rgba(0.2, 0.78, 0.35, 1)
                onToggled: value => root.switchOn = value
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                FormButtonBody { title: " " }
                PanelCloseButton {}
            }
        }
    }
}
