import QtQuick
import OrvoOS

// One network of the Wi-Fi list: its signal on a round badge, its name and detail, and a lock, a
// spinner or the current network's chevron. The whole row takes the click.
Item {
    id: row

    property string name
    property int bars: 0
    property bool secure: false
    property string detail
    property bool connected: false
    property bool busy: false
    property bool compact: false

    signal clicked()

    readonly property bool dark: SystemState.preferences.isDark
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property real padX: compact ? 9 : 14
    readonly property real padY: compact ? 4 : 7
    readonly property real badge: compact ? 24 : 28

    implicitWidth: 2 * padX + content.implicitWidth
    implicitHeight: 2 * padY + Math.max(badge, labels.implicitHeight)

    Accessible.role: Accessible.Button
    Accessible.name: row.name

    Rectangle {
        anchors.fill: parent
        radius: 5
        antialiasing: true
        color: Qt.rgba(row.primary.r, row.primary.g, row.primary.b, hover.hovered ? 0.07 : 0)
    }

    Row {
        id: content
        x: row.padX
        width: row.width - 2 * row.padX
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8.5

        Rectangle {
            id: badgeCircle
            anchors.verticalCenter: parent.verticalCenter
            width: row.badge
            height: row.badge
            radius: width / 2
            color: row.connected ? ControlLook.accent(row.dark)
                                 : Qt.rgba(row.primary.r, row.primary.g, row.primary.b, 0.1)
            WifiGlyph {
                anchors.centerIn: parent
                bars: row.bars
                size: row.compact ? 11 : 13
                weight: Font.DemiBold
                color: row.connected ? "white" : row.primary
            }
        }

        Column {
            id: labels
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - badgeCircle.width - trailing.width - 2 * content.spacing
            Text {
                objectName: "networkName"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: row.connected ? Font.DemiBold : Font.Normal
                color: row.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: row.detail
                textFormat: Text.PlainText
                font.pointSize: 8.5 * 0.75
                color: row.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            // The spacer before the trailing marks is at least 7 points.
            leftPadding: 7 - content.spacing

            ProgressSpinner {
                objectName: "networkSpinner"
                visible: row.busy
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.7
                color: row.secondary
            }
            Symbol {
                objectName: "networkLock"
                visible: !row.busy && row.secure
                anchors.verticalCenter: parent.verticalCenter
                name: "lock.fill"
                size: 8.5
                color: row.secondary
            }
            Symbol {
                visible: row.connected && !row.compact
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 9.5
                weight: Font.DemiBold
                color: PaneStyle.tertiaryColor(row.dark)
            }
        }
    }

    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
