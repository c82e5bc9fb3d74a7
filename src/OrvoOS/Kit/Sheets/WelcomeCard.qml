import QtQuick
import OrvoOS

// The introduction card at the top of an app page: the app's icon, a title and a short message,
// centred on a card as wide as the page. `title` and `message` are localisation keys.
Item {
    id: card

    property string app
    property string title
    property string message

    readonly property bool dark: KitAppearance.dark

    implicitWidth: Math.max(52, titleText.implicitWidth, messageText.implicitWidth) + 40
    implicitHeight: column.height + 40

    CardBackground {
        anchors.fill: parent
        cornerRadius: 12.5
        isDark: card.dark
    }

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 9

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            app: card.app
            size: 52
        }

        Text {
            id: titleText

            objectName: "welcomeTitle"
            width: parent.width
            text: Localization.L(card.title)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(card.dark, 1)
        }

        Text {
            id: messageText

            objectName: "welcomeMessage"
            width: parent.width
            text: Localization.L(card.message)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: PaneStyle.secondaryColor(card.dark)
        }
    }
}
