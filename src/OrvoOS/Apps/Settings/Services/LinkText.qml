import QtQuick
import OrvoOS

// A link of the sign-in panel: its title (a localisation key) in the accent colour, an optional
// text after it as given and an optional symbol; dimmed and inert while disabled.
Item {
    id: link

    property string title
    property string suffix
    property string trailingSymbol
    readonly property bool dark: SystemState.preferences.isDark

    signal clicked()

    implicitWidth: label.implicitWidth + (trailingSymbol !== "" ? 3 + 8 : 0)
    implicitHeight: label.implicitHeight
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? 1 : 0.5

    Text {
        id: label

        objectName: "linkLabel"
        text: Localization.L(link.title) + link.suffix
        textFormat: Text.PlainText
        font.pointSize: 10.5 * 0.75
        color: ControlLook.accent(link.dark)
    }

    Symbol {
        visible: link.trailingSymbol !== ""
        anchors.left: label.right
        anchors.leftMargin: 3
        anchors.verticalCenter: label.verticalCenter
        name: link.trailingSymbol
        size: 8
        weight: Font.DemiBold
        color: ControlLook.accent(link.dark)
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
