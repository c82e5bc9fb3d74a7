import QtQuick
import QtQuick.Controls
import OrvoOS

// The clipboard history at the top of the desktop: a header with Clear and a close button, then
// one row per entry, newest first. It stays mounted and draws nothing while closed; while open, an
// invisible backdrop over the desktop closes it on a click.
Item {
    id: root

    readonly property bool open: ClipboardHistory.panelOpen
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color secondary: PaneStyle.secondaryColor(dark)

    component PanelAnimation: SpringNumberAnimation { spring: PanelSprings.clipboardPanel }

    MouseArea {
        objectName: "clipboardBackdrop"
        anchors.fill: parent
        visible: root.open
        onClicked: ClipboardHistory.panelOpen = false

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.001)
        }
    }

    Item {
        id: panel
        objectName: "clipboardPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
        width: 440
        height: column.height
        visible: opacity > 0
        opacity: root.open ? 1 : 0
        scale: root.open ? 1 : 0.94
        transformOrigin: Item.Top
        Behavior on opacity { PanelAnimation {} }
        Behavior on scale { PanelAnimation {} }

        // Clicks on the panel stay on it.
        MouseArea { anchors.fill: parent }

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 14.5
            shadowOpacity: 0.3
            shadowRadius: 30
            shadowY: 12
        }

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 14.5
            isDark: root.dark
        }

        Column {
            id: column
            width: parent.width

            Item {
                width: parent.width
                height: header.height + 20

                Row {
                    id: header
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "list.clipboard"
                        size: 14
                        color: ControlLook.accent(root.dark)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Localization.L("Clipboard")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Materials.primary(root.dark)
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    FormButtonBody {
                        objectName: "clipboardClear"
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Clear"
                        enabled: ClipboardHistory.count > 0
                        onClicked: ClipboardHistory.clear()
                    }
                    PanelCloseButton {
                        objectName: "clipboardClose"
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: root.open
                        onClicked: ClipboardHistory.panelOpen = false
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Materials.primary(root.dark, 0.1)
                opacity: 0.6
            }

            ListView {
                id: list
                objectName: "clipboardList"
                visible: count > 0
                width: parent.width
                height: visible ? Math.min(contentHeight + topMargin + bottomMargin, 380) : 0
                topMargin: 8
                bottomMargin: 8
                leftMargin: 8
                rightMargin: 8
                spacing: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: ClipboardHistory
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight + 16 > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                delegate: ClipboardRow {
                    width: list.width - 16
                    onChosen: ClipboardHistory.panelOpen = false
                }
            }

            Column {
                objectName: "clipboardEmpty"
                visible: ClipboardHistory.count === 0
                width: parent.width
                topPadding: 40
                bottomPadding: 40
                spacing: 6

                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "doc.on.clipboard"
                    size: 26
                    color: root.secondary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Localization.L("Nothing copied yet")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Materials.primary(root.dark)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Localization.L("Text, images and files you copy appear here.")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: root.secondary
                }
            }
        }
    }
}
