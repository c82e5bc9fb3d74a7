import QtQuick
import OrvoOS

// Battery: the charge and where the power comes from, as the battery monitor last read them.
HeroPage {
    id: batteryPage

    readonly property bool dark: SystemState.preferences.isDark

    page: "battery"

    SettingsGroup {
        visible: !BatteryMonitor.hasBattery

        InfoRow {
            objectName: "batteryNone"
            title: "Battery"
            value: Localization.L("This computer has no battery")
        }
    }

    Item {
        objectName: "batteryCard"
        width: parent.width
        height: 13 + column.height + 13
        visible: BatteryMonitor.hasBattery

        CardBackground {
            anchors.fill: parent
            isDark: batteryPage.dark
            cornerRadius: 8
        }

        Column {
            id: column

            x: 13
            y: 13
            width: parent.width - 26
            spacing: 9

            Item {
                width: parent.width
                height: levelTitle.implicitHeight

                Text {
                    id: levelTitle

                    text: Localization.L("Battery Level")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(batteryPage.dark, 1)
                }

                MonospacedDigitsText {
                    objectName: "batteryLevel"
                    anchors.right: parent.right
                    text: BatteryMonitor.level + "%"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(batteryPage.dark, 1)
                }
            }

            Rectangle {
                width: parent.width
                height: 8
                radius: 4
                color: PaneStyle.primaryColor(batteryPage.dark, 0.1)

                Rectangle {
                    objectName: "batteryBar"
                    width: parent.width * HardwarePaneTexts.batteryFill(BatteryMonitor.level)
                    height: parent.height
                    radius: 4
                    visible: width > 0
                    color: HardwarePaneTexts.batteryLow(BatteryMonitor.level)
                           ? SettingsPages.tint("sound", batteryPage.dark)
                           : SettingsPages.tint("battery", batteryPage.dark)
                }
            }

            Text {
                objectName: "batterySource"
                width: parent.width
                text: Localization.L(BatteryMonitor.isCharging ? "Charging from a power adapter" : "On battery power")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: PaneStyle.secondaryColor(batteryPage.dark)
            }
        }
    }
}
