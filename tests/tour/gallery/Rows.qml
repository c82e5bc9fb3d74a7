import QtQuick
import OrvoOS

GalleryGroup {
    title: "Rows"

    GallerySample {
        title: "Setting row"
        variants: ["normal", "disabled", "inactive"]

        SettingRow {
            width: 360
            title: "Wi-Fi"
            detail: "Connected to Home"
            symbol: "wifi"
            SwitchBody { isOn: true }
        }
    }

    GallerySample {
        title: "Setting row without tile"
        variants: ["normal"]

        SettingRow {
            width: 360
            title: "Ask to join networks"
            Text { text: "Off"; font.pixelSize: 11; color: PaneStyle.secondaryColor(SystemState.preferences.isDark) }
        }
    }

    GallerySample {
        title: "Search field"
        variants: ["normal", "inactive"]

        SearchField {
            width: 180
            prompt: "Search"
        }
    }

    GallerySample {
        title: "Search field with text"
        variants: ["normal", "inactive"]

        SearchField {
            width: 180
            prompt: "Search"
            text: "Moonlight"
        }
    }
}
