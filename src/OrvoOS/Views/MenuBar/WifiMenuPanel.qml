import QtQuick
import OrvoOS

// The Wi-Fi dropdown: the switch, the networks in range while Wi-Fi is on, and the way to the
// Wi-Fi settings.
MenuPanel {
    id: panel

    property var menu
    property color primary: "black"

    cornerRadius: 7
    width: 255

    Item {
        objectName: "wifiHeader"
        width: parent.width
        implicitHeight: 8 + Math.max(heading.implicitHeight, wifiSwitch.implicitHeight)

        Text {
            id: heading
            x: 7.5
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L("Wi-Fi")
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: panel.primary
        }
        SwitchBody {
            id: wifiSwitch
            objectName: "wifiSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 7.5
            anchors.verticalCenter: parent.verticalCenter
            labelShown: false
            tint: Qt.rgba(0.2, 0.78, 0.35, 1)
            isOn: WifiManager.isOn
            enabled: WifiManager.hasHardware
            opacity: enabled ? 1 : ControlLook.disabledOpacity
            onToggled: value => WifiManager.isOn = value
        }
    }

    MenuSeparator {
        visible: WifiManager.isOn
        width: parent.width
    }

    Flickable {
        id: networks
        objectName: "wifiNetworks"
        visible: WifiManager.isOn
        width: parent.width
        height: Math.min(272, networkList.implicitHeight)
        contentHeight: networkList.implicitHeight
        interactive: gutter.scrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollerGutter {
            id: gutter
            target: networks
        }

        WifiNetworkList {
            id: networkList
            objectName: "wifiNetworkList"
            width: networks.width - gutter.margin
            compact: true
            // The current network's row leads to Settings as the row below does, closing the menu.
            selectCurrent: () => panel.menu.activate(0)
        }
    }

    MenuSeparator { width: parent.width }

    Repeater {
        model: panel.menu
        IconMenuRow {
            required property int index
            required property var model
            objectName: "menuRow"
            width: parent ? parent.width : implicitWidth
            title: model.title
            onTriggered: panel.menu.activate(index)
        }
    }
}
