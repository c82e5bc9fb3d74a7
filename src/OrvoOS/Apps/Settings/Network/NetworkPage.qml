import QtQuick
import OrvoOS

// Network: the way to Wi-Fi, whether the internet is reachable, and this computer's addresses.
HeroPage {
    id: networkPage

    // Read afresh whenever the pane is shown or the connection changes.
    property var addresses: NetworkPaneTexts.addressRows(WifiManager.interfaceName)

    page: "network"

    Connections {
        target: NetworkMonitor
        function onIsOnlineChanged() {
            networkPage.addresses = NetworkPaneTexts.addressRows(WifiManager.interfaceName)
        }
    }

    Connections {
        target: WifiManager
        function onIpAddressChanged() {
            networkPage.addresses = NetworkPaneTexts.addressRows(WifiManager.interfaceName)
        }
    }

    SettingsGroup {
        NavRow {
            objectName: "networkWifiRow"
            width: parent.width
            title: "Wi-Fi"
            symbol: "wifi"
            tint: SettingsPages.tint("wifi", SystemState.preferences.isDark)
            target: "wifi"
            detail: !WifiManager.isOn ? "Off" : NetworkMonitor.isOnline ? "Connected" : "Not connected"
        }
    }

    SettingsGroup {
        objectName: "networkAddresses"

        InfoRow {
            objectName: "networkStatus"
            title: "Status"
            value: Localization.L(NetworkMonitor.isOnline ? "Connected to the internet" : "Offline")
        }

        Repeater {
            model: networkPage.addresses

            Column {
                required property var modelData

                width: parent.width

                RowDivider {}
                InfoRow {
                    objectName: "networkAddress"
                    title: modelData.title
                    value: modelData.value
                }
            }
        }
    }
}
