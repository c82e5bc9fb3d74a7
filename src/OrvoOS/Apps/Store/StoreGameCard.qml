import QtQuick
import OrvoOS

// One category of games to come: the controller symbol, its name and "Coming soon".
StoreCard {
    id: card

    // A localisation key.
    property string title
    readonly property bool dark: SystemState.preferences.isDark

    height: column.height + 27

    Column {
        id: column

        y: 13.5
        width: parent.width
        spacing: 5

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "gamecontroller.fill"
            size: 18.5
            color: ControlLook.accent(card.dark)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(card.title)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(card.dark, 1)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L("Coming soon")
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(card.dark)
        }
    }
}
