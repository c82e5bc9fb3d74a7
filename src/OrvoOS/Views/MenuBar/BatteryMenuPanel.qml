import QtQuick
import OrvoOS

// The battery dropdown: the level, the power source and the way to the battery settings.
MenuPanel {
    id: panel

    property var menu
    property MenuBarModel menus
    property color primary: "black"

    readonly property int level: BatteryMonitor.level
    readonly property bool charging: BatteryMonitor.isCharging
    readonly property var source: menus ? menus.powerSource(level, charging, BatteryMonitor.isChargingPaused) : ({})
    readonly property color secondary: PaneStyle.secondaryColor(SystemState.preferences.isDark)
    readonly property color chargingGreen: Qt.rgba(0.12, 0.6, 0.27, 1)

    cornerRadius: 7
    width: 229.5

    Item {
        objectName: "batteryHeader"
        width: parent.width
        implicitHeight: 8 + Math.max(heading.implicitHeight, levelText.implicitHeight)

        Text {
            id: heading
            x: 7.5
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L("Battery")
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: panel.primary
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 7.5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                id: levelText
                anchors.verticalCenter: parent.verticalCenter
                text: panel.level + "%"
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: panel.secondary
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: panel.menus ? panel.menus.batterySymbol(panel.level, panel.charging) : ""
                size: 11
                color: panel.charging ? panel.chargingGreen : panel.secondary
            }
        }
    }

    MenuSeparator { width: parent.width }

    Text {
        x: 7.5
        topPadding: 2
        text: Localization.L("Power Source")
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: panel.secondary
    }

    Item {
        width: parent.width
        implicitHeight: 5 + Math.max(badge.height, labels.implicitHeight)

        Rectangle {
            id: badge
            x: 7.5
            anchors.verticalCenter: parent.verticalCenter
            width: 20.5
            height: 20.5
            radius: width / 2
            color: panel.charging ? panel.chargingGreen
                                  : Qt.rgba(panel.primary.r, panel.primary.g, panel.primary.b, 0.14)
            Symbol {
                anchors.centerIn: parent
                name: panel.source.badge ?? ""
                size: 9.5
                weight: Font.Bold
                color: panel.charging ? "white" : panel.primary
            }
        }
        Column {
            id: labels
            objectName: "powerSource"
            anchors.left: badge.right
            anchors.leftMargin: 8.5
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: Localization.L(panel.source.title ?? "")
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: panel.primary
            }
            Text {
                text: Localization.L(panel.source.status ?? "")
                textFormat: Text.PlainText
                font.pixelSize: 9
                font.weight: Font.Medium
                color: Qt.rgba(panel.primary.r, panel.primary.g, panel.primary.b, 0.7)
            }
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
