import QtQuick
import OrvoOS

// The web engine's update: the updater's status with Check, the engine with the button its phase
// calls for, and the way to the system's own updates in Settings.
PageView {
    id: page

    readonly property bool dark: SystemState.preferences.isDark

    objectName: "storeUpdates"
    title: "Updates"

    StoreCard {
        width: parent.width
        height: Math.max(statusText.implicitHeight, checkButton.height) + 24

        ReplacingSymbol {
            id: statusSymbol

            objectName: "storeStatusSymbol"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: AppStore.statusSymbol
            size: 15
            color: ControlLook.accent(page.dark)
        }
        Text {
            id: statusText

            objectName: "storeStatus"
            anchors.left: statusSymbol.right
            anchors.leftMargin: 8
            anchors.right: checkButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: AppStore.statusText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: PaneStyle.primaryColor(page.dark, 1)
        }
        PillButton {
            id: checkButton

            objectName: "storeCheck"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            title: "Check"
            onClicked: AppStore.check()
        }
    }

    StoreCard {
        width: parent.width
        height: Math.max(engineIcon.height, engineTexts.height) + 24

        AppIcon {
            id: engineIcon

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            app: "explorer"
            size: 40
        }
        Column {
            id: engineTexts

            anchors.left: engineIcon.right
            anchors.leftMargin: 10
            anchors.right: engineButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                text: Localization.L("Explorer")
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(page.dark, 1)
            }
            Text {
                objectName: "storeEngineVersion"
                visible: AppStore.versionLine !== ""
                text: AppStore.versionLine
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: PaneStyle.secondaryColor(page.dark)
            }
        }
        PillButton {
            id: engineButton

            readonly property int action: AppStore.engineAction

            objectName: "storeEngineButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            prominent: action === AppStore.EngineAction.install
            title: action === AppStore.EngineAction.install ? "Install Update"
                 : action === AppStore.EngineAction.restart ? "Restart Now" : "OPEN"
            onClicked: {
                if (action === AppStore.EngineAction.install)
                    AppStore.install()
                else if (action === AppStore.EngineAction.restart)
                    AppStore.restart()
                else
                    AppStore.open("explorer")
            }
        }
    }

    StoreLink {
        objectName: "storeSoftwareUpdate"
        width: parent.width
        text: Localization.L("Looking for OrvoOS updates? Open Settings › Software Update")
        onClicked: AppStore.openSoftwareUpdate()
    }
}
