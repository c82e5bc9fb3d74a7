import QtQuick
import OrvoOS

GalleryGroup {
    title: "Icons and symbols"

    GallerySpecimen {
        title: "App icons"
        variants: ["normal"]
        Row {
            spacing: 10
            Repeater {
                model: ["files", "settings", "music", "explorer", "appStore", "textEdit", "spotlight"]
                AppIcon {
                    required property string modelData
                    app: modelData
                    size: 48
                }
            }
        }
    }
    GallerySpecimen {
        title: "Trash, empty and full"
        variants: ["normal"]
        Row {
            spacing: 10
            TrashIcon { size: 48 }
            TrashIcon { size: 48; full: true }
        }
    }
    GallerySpecimen {
        title: "Symbols"
        variants: ["normal"]
        Row {
            spacing: 10
            Repeater {
                model: ["folder", "doc", "trash", "gearshape", "magnifyingglass", "heart.fill", "star",
                        "wifi", "battery.75percent", "speaker.wave.2.fill", "play.fill", "calendar", "tag",
                        "globe", "lock.fill"]
                Symbol {
                    required property string modelData
                    name: modelData
                    size: 16
                    color: Materials.primary(SystemState.preferences.isDark)
                }
            }
        }
    }
}
