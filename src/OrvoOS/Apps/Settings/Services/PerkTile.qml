import QtQuick
import OrvoOS

// One service to come: its symbol over its name, on a card.
Item {
    id: perk

    // A localisation key.
    property string title
    property string symbol

    readonly property bool dark: SystemState.preferences.isDark

    height: column.height + 27

    CardBackground {
        anchors.fill: parent
        isDark: perk.dark
        cornerRadius: 11
    }

    Column {
        id: column

        y: 13.5
        width: parent.width
        spacing: 7

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: perk.symbol
            size: 18.5
            color: ControlLook.accent(perk.dark)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(perk.title)
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(perk.dark, 1)
        }
    }
}
