import QtQuick
import OrvoOS

// The system clock in the user's formats, the 24-hour switch and the host's time zone.
PageView {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    title: "Date & Time"

    DateTimePaneModel {
        id: texts
        system: SystemState
    }

    Item {
        width: parent.width
        height: clock.height + 27

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 8
        }

        Column {
            id: clock

            x: 13.5
            y: 13.5
            width: parent.width - 27
            spacing: 3.5

            Text {
                objectName: "dateLine"
                width: parent.width
                text: texts.dateLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: PaneStyle.secondaryColor(pane.dark)
            }
            MonospacedDigitsText {
                objectName: "clockText"
                text: Localization.L(texts.timeText)
                font.pointSize: 37.5 * 0.75
                font.weight: Font.Light
                color: PaneStyle.primaryColor(pane.dark, 1)

                // A new form of the clock fades in with the page's spring.
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation {
                            target: fade
                            property: "opacity"
                            to: 0.3
                            duration: Motion.duration(0.5, 1) / 4
                        }
                        PropertyAction {}
                        NumberAnimation {
                            target: fade
                            property: "opacity"
                            to: 1
                            duration: Motion.duration(0.5, 1) / 2
                            easing: Motion.easing(0.5, 1)
                        }
                    }
                }
                id: fade
            }
        }
    }

    SettingsGroup {
        SettingRow {
            width: parent.width
            title: "24-Hour Time"
            detail: "Used by the menu bar clock"

            SettingsSwitch {
                objectName: "use24HourSwitch"
                isOn: SystemState.preferences.use24Hour
                onToggled: value => SystemState.preferences.use24Hour = value
            }
        }
        RowDivider {}
        SettingRow {
            width: parent.width
            title: "Time Zone"
            detail: texts.zoneName

            Text {
                objectName: "zoneId"
                text: Localization.L(texts.zoneId)
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: PaneStyle.secondaryColor(pane.dark)
            }
        }
    }
}
