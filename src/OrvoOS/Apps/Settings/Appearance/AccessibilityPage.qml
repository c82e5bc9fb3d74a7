import QtQuick
import OrvoOS

// Less motion and less transparency. The switches are the system's own preferences; the host's
// accessibility settings are not read.
HeroPage {
    id: pane


    page: "accessibility"

    PaneCard {
        SettingRow {
            width: parent.width
            title: "Reduce Motion"
            detail: "Windows fade instead of zooming, Search and Control Centre fade, lyrics stop blurring and scaling, and the Music background stays still."

            SettingsSwitch {
                objectName: "reduceMotionSwitch"
                isOn: SystemState.preferences.reduceMotion
                onToggled: value => SystemState.preferences.reduceMotion = value
            }
        }
        RowDivider0 {}
        SettingRow {
            width: parent.width
            title: "Reduce Transparency"
            detail: "Windows and menus use solid backgrounds instead of blurring what's behind them."

            SettingsSwitch {
                objectName: "reduceTransparencySwitch"
                isOn: SystemState.preferences.reduceTransparency
                onToggled: value => SystemState.preferences.reduceTransparency = value
            }
        }
    }
}
