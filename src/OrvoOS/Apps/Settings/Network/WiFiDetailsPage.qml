import QtQuick
import OrvoOS

// Network Details: the connected network's signal, addresses and security, and the way to leave it.
PageView {
    id: detailsPage

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool associated: WifiManager.isOn && WifiManager.rssi !== 0
    readonly property string name: WifiManager.associated ? WifiManager.ssid : ""

    // A network's name is shown as it is.
    title: name !== "" ? name : Localization.L("Network Details")
    plainText: true

    Text {
        objectName: "wifiDetailsNotConnected"
        width: parent.width
        visible: !detailsPage.associated
        text: Localization.L("Not connected to a network.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(detailsPage.dark)
    }

    Item {
        objectName: "wifiDetailsCard"
        width: parent.width
        height: 12 + 46 + 12
        visible: detailsPage.associated

        CardBackground {
            anchors.fill: parent
            isDark: detailsPage.dark
            cornerRadius: 8
        }

        Rectangle {
            id: badge

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 46
            radius: 23
            color: ControlLook.accent(detailsPage.dark)

            WifiGlyph {
                anchors.centerIn: parent
                bars: NetworkPaneTexts.bars(WifiManager.rssi)
                size: 22
                weight: Font.DemiBold
                color: "white"
            }
        }

        Column {
            x: badge.x + badge.width + 12
            anchors.verticalCenter: parent.verticalCenter
            width: disconnect.x - 12 - x
            spacing: 2

            Text {
                width: parent.width
                text: detailsPage.name !== "" ? detailsPage.name : Localization.L("Connected")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: 14.5 * 0.75
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(detailsPage.dark, 1)
            }

            Text {
                text: Localization.L("Connected")
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: SettingsPages.tint("battery", detailsPage.dark)
            }
        }

        PillButton {
            id: disconnect

            objectName: "wifiDisconnect"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            title: "Disconnect"
            onClicked: {
                WifiManager.disconnect()
                SystemState.pages.settingsPage = "wifi"
            }
        }
    }

    SettingsGroup {
        visible: detailsPage.associated

        InfoRow {
            title: "IP Address"
            value: NetworkPaneTexts.orDash(WifiManager.ipAddress)
        }
        RowDivider {}
        InfoRow {
            title: "Signal"
            value: NetworkPaneTexts.signal(WifiManager.rssi, WifiManager.noise)
        }
        RowDivider {}
        InfoRow {
            objectName: "wifiDetailsChannel"
            title: "Channel"
            value: NetworkPaneTexts.channel(WifiManager.channel, WifiManager.band)
        }
        RowDivider {}
        InfoRow {
            title: "Transmit Rate"
            value: NetworkPaneTexts.transmitRate(WifiManager.txRate)
        }
        RowDivider {}
        InfoRow {
            title: "Security"
            value: NetworkPaneTexts.orDash(WifiManager.security)
        }
        RowDivider {}
        InfoRow {
            title: "Interface"
            value: WifiManager.interfaceName + "  " + WifiManager.hardwareAddress
        }
    }
}
