import QtQuick
import OrvoOS

// A command row. Its leading column shows the icon, or else the check mark; a disabled row never
// highlights and ignores clicks, but entering it still counts as entering a row.
MenuRowFrame {
    id: row

    // "none", "symbol", "dot" or "ring", and the symbol or tag it names.
    property string iconForm: "none"
    property string iconName
    // The keys as the platform writes them.
    property string shortcut
    property bool checked: false
    property bool available: true
    signal triggered()

    highlighted: hovered && available
    opacity: available ? 1 : 0.4
    leadingWidth: iconForm === "none" ? 8.5 : 15.5

    leading: [
        Symbol {
            objectName: "checkmark"
            visible: row.iconForm === "none"
            anchors.centerIn: parent
            name: "checkmark"
            size: 8.5
            weight: Font.Bold
            color: row.foreground
            opacity: row.checked ? 1 : 0
        },
        TagDot {
            objectName: "iconDot"
            visible: row.iconForm === "dot"
            anchors.centerIn: parent
            width: 12
            height: 12
            tag: row.iconName
        },
        Rectangle {
            objectName: "iconRing"
            visible: row.iconForm === "ring"
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: "transparent"
            border.width: 1.2
            border.color: Materials.primary(SystemState.preferences.isDark, 0.7)
            antialiasing: true
        },
        Symbol {
            objectName: "iconSymbol"
            visible: row.iconForm === "symbol"
            anchors.centerIn: parent
            name: row.iconName
            size: 10
            color: row.foreground
        }
    ]

    trailing: Text {
        visible: row.shortcut.length > 0
        text: Localization.L(row.shortcut)
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: row.highlighted ? Qt.rgba(1, 1, 1, 0.8) : PaneStyle.secondaryColor(SystemState.preferences.isDark)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: if (row.available) row.triggered()
    }
}
