import QtQuick
import OrvoOS

// A pane that opens with its page's hero card: the card and the pane's content scroll together.
Flickable {
    id: heroPage

    // The page's raw value.
    property string page
    default property alias content: stack.data

    contentWidth: width
    contentHeight: 22 + stack.height + 25.5
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: stack

        objectName: "heroPageContent"
        x: 22
        y: 22
        width: heroPage.width - 44
        spacing: 13.5

        SettingsHero {
            page: heroPage.page
        }
    }
}
