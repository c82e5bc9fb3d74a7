import QtQuick
import OrvoOS

// One button of the settings window's pane bar: the pane's symbol over its title, in the accent
// colour on a faint ground when selected, on a fainter one while the pointer is over it. A title
// longer than the button (a translation) widens it, so neighbouring titles never run together.
Item {
    id: button

    property string title: ""
    property string symbol: ""
    property bool selected: false
    readonly property bool hover: area.containsMouse
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color tint: selected ? ControlLook.accent(dark) : PaneStyle.secondaryColor(dark)

    signal clicked()

    width: Math.max(61, Math.ceil(titleText.implicitWidth) + 12)
    height: 44

    Accessible.role: Accessible.Button
    Accessible.name: titleText.text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        objectName: "paneButtonBackground"
        anchors.fill: parent
        radius: 6
        antialiasing: true
        color: Materials.primary(button.dark, button.selected ? 0.1 : button.hover ? 0.05 : 0)
    }

    Column {
        anchors.centerIn: parent
        spacing: 2.5

        Item {
            width: 20.5
            height: 20.5
            anchors.horizontalCenter: parent.horizontalCenter

            Symbol {
                anchors.centerIn: parent
                name: button.symbol
                size: 18
                color: button.tint
            }
        }

        Text {
            id: titleText
            objectName: "paneButtonTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(button.title)
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            color: button.tint
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
