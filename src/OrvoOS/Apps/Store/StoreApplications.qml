import QtQuick
import OrvoOS

// The built-in apps of this system, each with a button that opens it.
PageView {
    id: page

    readonly property bool dark: SystemState.preferences.isDark

    objectName: "storeApplications"
    title: "Applications"

    WelcomeCard {
        width: parent.width
        app: "appStore"
        title: "Welcome to Bazaro"
        message: AppStore.signUpMessage
    }

    Text {
        text: Localization.L("Installed on this system")
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(page.dark, 1)
    }

    StoreCard {
        width: parent.width
        height: rows.height

        Column {
            id: rows

            width: parent.width

            Repeater {
                model: AppStore.applications

                delegate: StoreAppRow {
                    required property var modelData
                    required property int index

                    width: rows.width
                    app: modelData.app
                    name: modelData.name
                    line: modelData.line
                    divided: index > 0
                    onOpen: AppStore.open(modelData.app)
                }
            }
        }
    }
}
