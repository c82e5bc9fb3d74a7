import QtQuick
import OrvoOS

// Whether banners appear, and the way to their sound.
HeroPage {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    page: "notifications"

    PaneCard {
        SettingRow {
            width: parent.width
            title: "Allow Notifications"
            detail: "Banners appear at the top of the screen"
            symbol: "bell.badge.fill"

            SettingsSwitch {
                objectName: "notificationsSwitch"
                isOn: SystemState.preferences.notificationsEnabled
                onToggled: value => SystemState.preferences.notificationsEnabled = value
            }
        }
        Item {
            width: parent.width
            height: 1

            Rectangle {
                x: 46
                width: parent.width - 46
                height: 1
                color: PaneStyle.primaryColor(pane.dark, 0.1)
            }
        }
        SettingRow {
            width: parent.width
            title: "Ringtone"
            detail: SystemState.preferences.ringtone
            symbol: "music.note"

            PressableStyle {
                objectName: "changeRingtone"
                width: changeText.implicitWidth
                height: changeText.implicitHeight
                scale: pressed ? 0.94 : 1
                onClicked: SystemState.pages.settingsPage = "ringtone"

                Text {
                    id: changeText

                    text: Localization.L("Change…")
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: ControlLook.accent(pane.dark)
                }
            }
        }
    }
}
