import QtQuick
import OrvoOS

// The Wi-Fi networks from the Wi-Fi manager: the current network, the others of the last scan
// with a rescan button, a password field under the secured network being joined, and the
// manager's last error. The menu bar's Wi-Fi menu shows it compact. It keeps only which network's
// password field is open and what has been typed there.
Column {
    id: list

    property bool compact: false
    // Runs when the current network's row is clicked; without one the click does nothing.
    property var selectCurrent: null

    // The network id (from the list) whose password field is open; "" for none.
    property string expanded: ""
    property string password: ""

    readonly property bool dark: SystemState.preferences.isDark
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property real padX: compact ? 9 : 14

    spacing: compact ? 1 : 0

    Component.onCompleted: {
        if (WifiManager.shouldScanOnShow())
            WifiManager.scan()
    }

    function join(networkId) {
        WifiManager.join(networkId, list.password)
    }

    Connections {
        target: WifiManager
        function onJoinFinished(networkId, joined) {
            if (joined) {
                list.expanded = ""
                list.password = ""
            }
        }
    }

    component Header: Text {
        textFormat: Text.PlainText
        leftPadding: list.padX
        rightPadding: list.padX
        topPadding: list.compact ? 6 : 10
        bottomPadding: 2.5
        font.pointSize: 9.5 * 0.75
        font.weight: Font.DemiBold
        color: list.secondary
    }

    Header {
        visible: WifiManager.showsCurrentNetwork
        text: Localization.L("Current Network")
    }

    NetworkRow {
        objectName: "currentNetworkRow"
        visible: WifiManager.showsCurrentNetwork
        width: list.width
        compact: list.compact
        name: WifiManager.currentNetworkName
        bars: WifiManager.currentBars
        secure: WifiManager.currentSecure
        detail: WifiManager.currentDetail
        connected: true
        onClicked: {
            if (list.selectCurrent)
                list.selectCurrent()
        }
    }

    Item {
        width: list.width
        implicitHeight: Math.max(otherHeader.implicitHeight, 22)

        Header {
            id: otherHeader
            anchors.bottom: parent.bottom
            text: Localization.L(WifiManager.showsCurrentNetwork ? "Other Networks" : "Networks")
        }
        ProgressSpinner {
            objectName: "scanSpinner"
            visible: WifiManager.scanning
            anchors.right: parent.right
            anchors.rightMargin: (list.compact ? 6 : 12) + 3
            anchors.bottom: parent.bottom
            scale: 0.7
            color: list.secondary
        }
        RescanButton {
            objectName: "rescanButton"
            visible: !WifiManager.scanning
            anchors.right: parent.right
            anchors.rightMargin: list.compact ? 6 : 12
            anchors.bottom: parent.bottom
            onClicked: WifiManager.scan()
        }
    }

    Text {
        objectName: "noNetworks"
        visible: WifiManager.otherNetworks.count === 0 && !WifiManager.scanning
        leftPadding: list.padX
        rightPadding: list.padX
        topPadding: 5
        bottomPadding: 5
        text: Localization.L("No networks found")
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: list.secondary
    }

    Repeater {
        model: WifiManager.otherNetworks

        Column {
            id: entry
            required property string networkId
            required property string name
            required property int bars
            required property bool secure
            required property string detail

            readonly property bool open: list.expanded === networkId

            width: list.width

            NetworkRow {
                objectName: "networkRow"
                width: list.width
                compact: list.compact
                name: entry.name
                bars: entry.bars
                secure: entry.secure
                detail: entry.detail
                busy: WifiManager.joiningId === entry.networkId
                onClicked: {
                    if (entry.secure) {
                        list.expanded = entry.open ? "" : entry.networkId
                        list.password = ""
                    } else {
                        WifiManager.join(entry.networkId, "")
                    }
                }
            }

            // Built only while open, so the other rows carry no hidden field.
            Loader {
                id: passwordLoader
                active: entry.open
                width: list.width
                sourceComponent: Item {
                    objectName: "passwordRow"
                    width: list.width
                    implicitHeight: 10 + joinButton.implicitHeight + 6

                    Component.onCompleted: passwordField.focused = true

                    Rectangle {
                        x: list.padX
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 2 * list.padX - joinButton.width - 7
                        height: joinButton.implicitHeight + 2
                        radius: 5
                        antialiasing: true
                        color: Materials.controlBackground(list.dark)
                        border.width: 0.5
                        border.color: Materials.primary(list.dark, 0.2)

                        OrvoTextField {
                            id: passwordField
                            objectName: "passwordField"
                            x: 6
                            width: parent.width - 12
                            height: parent.height
                            secure: true
                            prompt: Localization.LF("Password for %@", [entry.name])
                            text: list.password
                            focused: false
                            font.pixelSize: 11
                            onEdited: value => list.password = value
                            onFocusedEdited: value => focused = value
                            onSubmitted: list.join(entry.networkId)
                        }
                    }
                    PillButton {
                        id: joinButton
                        objectName: "joinButton"
                        anchors.right: parent.right
                        anchors.rightMargin: list.padX
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Join"
                        prominent: true
                        enabled: list.password !== ""
                        onClicked: list.join(entry.networkId)
                    }
                }
            }
        }
    }

    Row {
        objectName: "wifiError"
        visible: WifiManager.lastError !== ""
        leftPadding: list.padX
        rightPadding: list.padX
        topPadding: 5
        bottomPadding: 5
        spacing: 4
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            size: 9.5
            color: "orange"
        }
        Text {
            width: list.width - 2 * list.padX - 14
            text: Localization.L(WifiManager.lastError)
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            color: "orange"
            wrapMode: Text.Wrap
        }
    }
}
