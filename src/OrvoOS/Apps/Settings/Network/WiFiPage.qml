import QtQuick
import OrvoOS

// Wi-Fi: the switch of the host's real Wi-Fi, its networks while it is on, and a note.
HeroPage {
    id: wifiPage

    readonly property bool dark: SystemState.preferences.isDark

    page: "wifi"

    SettingsGroup {
        SettingRow {
            objectName: "wifiRow"
            width: parent.width
            title: "Wi-Fi"
            symbol: "wifi"
            detail: NetworkPaneTexts.status(WifiManager.hasHardware, WifiManager.isOn, WifiManager.rssi,
                                            WifiManager.associated ? WifiManager.ssid : "")

            SwitchBody {
                objectName: "wifiPaneSwitch"
                labelShown: false
                tint: Qt.rgba(0.2, 0.78, 0.35, 1)
                isOn: WifiManager.isOn
                enabled: WifiManager.hasHardware
                opacity: enabled ? 1 : ControlLook.disabledOpacity
                onToggled: value => WifiManager.setPower(value)
            }
        }
    }

    Item {
        id: listHolder

        objectName: "wifiPaneNetworks"
        width: parent.width
        // Comes in from the top as it fades in, and goes the same way.
        property real shown: WifiManager.isOn ? 1 : 0
        Behavior on shown {
            NumberAnimation {
                duration: Motion.duration(0.23, 0.85)
                easing: Motion.easing(0.23, 0.85)
            }
        }
        visible: shown > 0
        opacity: shown
        height: (networkList.implicitHeight + 10) * shown
        clip: true

        WifiNetworkList {
            id: networkList

            y: 5 - (1 - listHolder.shown) * 20
            width: parent.width
            compact: false
            selectCurrent: () => SystemState.pages.settingsPage = "wifiDetails"
        }
    }

    Text {
        width: parent.width
        text: Localization.L("OrvoOS controls this computer's real Wi-Fi. Joining a network may ask for its password.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pointSize: 9.5 * 0.75
        color: PaneStyle.secondaryColor(wifiPage.dark)
    }
}
