import QtQuick
import OrvoOS

// The Dock's size and the margins of tiled windows.
HeroPage {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    page: "desktopDock"

    Text {
        text: Localization.L("Dock")
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(pane.dark, 1)
    }

    PaneCard {
        SettingRow {
            objectName: "dockSizeRow"
            width: parent.width
            title: "Size"
            detail: Localization.LF("%lld pt icons. You can also drag the Dock's divider.", [Math.trunc(SystemState.preferences.dock.dockIconSize)])

            GlassSlider {
                objectName: "dockSizeSlider"
                width: 170
                lower: 32
                upper: 88
                value: SystemState.preferences.dock.dockIconSize
                onMoved: value => SystemState.preferences.dock.dockIconSize = value
            }
        }
    }

    Text {
        text: Localization.L("Desktop & Windows")
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(pane.dark, 1)
    }

    PaneCard {
        SettingRow {
            width: parent.width
            title: "Tiled Windows Have Margins"
            detail: "Leave a small gap around and between windows arranged from the green button's menu."

            SettingsSwitch {
                objectName: "tileMarginsSwitch"
                isOn: SystemState.preferences.tileMargins
                onToggled: value => SystemState.preferences.tileMargins = value
            }
        }
    }
}
