import QtQuick
import OrvoOS

// No connection: says whether Wi-Fi is off, and offers to turn it on. It stays until the system is
// online again.
Rectangle {
    id: page

    property bool dark: false
    property bool shown: false
    property spring fadeSpring
    // The window can be seen: the symbol pulses only then.
    property bool animates: true
    readonly property bool wifiOn: WifiManager.isOn

    color: PaneStyle.windowPaneColor(page.dark)
    visible: opacity > 0
    opacity: page.shown ? 1 : 0
    Behavior on opacity { SpringNumberAnimation { spring: page.fadeSpring } }

    // Made when the page is first shown, then kept.
    Loader {
        anchors.fill: parent
        active: page.shown || status === Loader.Ready
        sourceComponent: Item {
            MouseArea {
                anchors.fill: parent
            }

            Column {
                anchors.centerIn: parent
                spacing: 12

                Symbol {
                    id: mark
                    objectName: "explorerOfflineSymbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: page.wifiOn ? "network.slash" : "wifi.slash"
                    size: 37.5
                    weight: Font.Light
                    color: PaneStyle.secondaryColor(page.dark)

                    // The pulse runs only while the page can be seen.
                    SequentialAnimation on opacity {
                        running: page.visible && page.shown && page.animates
                        loops: Animation.Infinite
                        NumberAnimation { to: 0.45; duration: 900; easing.type: Easing.InOutSine }
                        NumberAnimation { to: 1; duration: 900; easing.type: Easing.InOutSine }
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Localization.L("You're not connected to the Internet")
                    textFormat: Text.PlainText
                    font.pointSize: 15.5 * 0.75
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(page.dark, 1)
                }
                Text {
                    objectName: "explorerOfflineHint"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.wifiOn ? Localization.L("Check your Wi-Fi network or cable.") : Localization.L("Wi-Fi is turned off.")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: PaneStyle.secondaryColor(page.dark)
                }
                PillButton {
                    objectName: "explorerTurnOnWifi"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !page.wifiOn
                    title: "Turn On Wi-Fi"
                    prominent: true
                    onClicked: WifiManager.setPower(true)
                }
            }
        }
    }
}
