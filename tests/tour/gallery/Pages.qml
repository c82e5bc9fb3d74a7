import QtQuick
import OrvoOS

GalleryGroup {
    title: "Pages"

    GallerySample {
        title: "Page"
        variants: ["normal", "inactive"]

        PageView {
            width: 360
            height: 220
            title: "Sound"
            subtitle: "Alerts and output"
            controls: [ PillButton { title: "Reset" } ]

            SettingRow {
                width: parent.width
                title: "Play sound on startup"
                symbol: "speaker.wave.2.fill"
                SwitchBody { isOn: true }
            }
            SettingRow {
                width: parent.width
                title: "Alert volume"
                detail: "Used for alerts and notifications"
                symbol: "bell.badge.fill"
                SwitchBody {}
            }
        }
    }

    GallerySample {
        title: "Page, scrolled"
        variants: ["normal", "inactive"]

        PageView {
            id: scrolledPage
            width: 360
            height: 220
            title: "Sound"

            Repeater {
                model: ["Alerts", "Output", "Input", "Balance", "Startup sound", "Feedback"]
                SettingRow {
                    required property string modelData
                    // Repeated rows are made before they join the page's column.
                    width: scrolledPage.width - 51
                    title: modelData
                    symbol: "speaker.wave.2.fill"
                    SwitchBody { isOn: true }
                }
            }

            Component.onCompleted: scrolledPage.flickable.contentY += 60
        }
    }

    GallerySample {
        title: "Sub-page"
        variants: ["normal", "inactive"]

        PageView {
            id: subpage
            property PageScroll shared: PageScroll {}

            width: 360
            height: 220
            title: "About"
            WindowEnvironment.pageScroll: shared
            WindowEnvironment.underSubpageBar: true
            topBar: SubpageBar { back: "General"; title: "About" }

            SettingRow {
                width: parent.width
                title: "Name"
                Text { text: "OrvoOS"; font.pixelSize: 11; color: PaneStyle.secondaryColor(SystemState.preferences.isDark) }
            }
            SettingRow {
                width: parent.width
                title: "Version"
                Text { text: "27.0"; font.pixelSize: 11; color: PaneStyle.secondaryColor(SystemState.preferences.isDark) }
            }
        }
    }

    GallerySample {
        title: "Back button"

        BackButton {
            title: "Settings"
        }
    }
}
