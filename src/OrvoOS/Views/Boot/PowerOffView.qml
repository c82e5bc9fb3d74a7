import QtQuick
import OrvoOS

// The power-off screen: black, then a faint hint; a click anywhere powers the machine on again by
// relaunching the program.
Item {
    id: root

    property bool hint: false

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    SettleDelay {
        interval: 1500
        onDoneChanged: root.hint = true
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                Relaunch.now()
        }
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        opacity: root.hint ? 1 : 0
        Behavior on opacity {
            SpringNumberAnimation { spring: SystemSprings.powerOffHint }
        }

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "power"
            size: 25.5
            weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.45)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L("Click to power on")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }
}
