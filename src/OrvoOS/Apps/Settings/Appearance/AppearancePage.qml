import QtQuick
import OrvoOS

// Light or dark, or the clock's choice.
HeroPage {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    page: "appearance"

    function choose(dark) {
        if (SystemState.preferences.autoAppearance)
            SystemState.preferences.autoAppearance = false
        SystemState.preferences.setDark(dark)
    }

    Row {
        spacing: 17

        AppearancePreview {
            objectName: "lightPreview"
            label: "Light"
            picture: 11
            selected: !pane.dark
            onClicked: pane.choose(false)
        }
        AppearancePreview {
            objectName: "darkPreview"
            label: "Dark"
            picture: 16
            selected: pane.dark
            onClicked: pane.choose(true)
        }
    }

    PaneCard {
        SettingRow {
            width: parent.width
            title: "Automatically Switch"
            detail: "Schedule times to change appearance automatically. Light from 07:00, dark from 19:00."

            SettingsSwitch {
                objectName: "autoAppearanceSwitch"
                isOn: SystemState.preferences.autoAppearance
                onToggled: value => SystemState.preferences.autoAppearance = value
            }
        }
    }
}
