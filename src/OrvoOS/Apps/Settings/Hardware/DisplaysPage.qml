import QtQuick
import OrvoOS

// Displays: what each connected screen is and can show, read when the pane is made.
HeroPage {
    id: displaysPage

    readonly property var screens: HardwarePaneTexts.screens()

    page: "displays"

    Repeater {
        model: displaysPage.screens

        SettingsGroup {
            required property var modelData

            objectName: "displayGroup"

            InfoRow {
                title: "Display"
                value: modelData.display
            }
            RowDivider {}
            InfoRow {
                objectName: "displayResolution"
                title: "Resolution"
                value: modelData.resolution
            }
            RowDivider {}
            InfoRow {
                title: "Refresh Rate"
                value: modelData.refreshRate
            }
            RowDivider {}
            InfoRow {
                title: "HDR"
                value: modelData.hdr
            }
            RowDivider {}
            InfoRow {
                title: "Colour"
                value: modelData.colour
            }
        }
    }
}
