import QtQuick
import OrvoOS

// Where to sign up as a developer: the message and a link that opens the developer website in
// Explorer.
PageView {
    id: page

    readonly property bool dark: SystemState.preferences.isDark

    objectName: "storeDeveloper"
    title: "Developer"

    StoreCard {
        width: parent.width
        height: column.height + 34

        Column {
            id: column

            x: 17
            y: 17
            width: parent.width - 34
            spacing: 8.5

            Text {
                text: Localization.L("Become a developer")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(page.dark, 1)
            }
            Text {
                width: parent.width
                text: AppStore.signUpMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: PaneStyle.secondaryColor(page.dark)
            }
            StoreLink {
                objectName: "storeDeveloperSite"
                text: Localization.L("Open") + " " + AppStore.developerHost
                onClicked: AppStore.openDeveloperSite()
            }
        }
    }
}
