import QtQuick
import OrvoOS

GalleryGroup {
    title: "Icons and symbols"

    GallerySample {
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
    GallerySample {
        title: "Trash, empty and full"
        variants: ["normal"]
        Row {
            spacing: 10
            TrashIcon { size: 48 }
            TrashIcon { size: 48; full: true }
        }
    }
    // The symbols the kit and the system draw, at each size from 9 to 17 points.
    GallerySample {
        title: "Symbols, 9 to 17 points"
        variants: ["normal"]
        Column {
            spacing: 6
            Repeater {
                model: [9, 11, 13, 15, 17]
                Row {
                    id: line
                    required property real modelData
                    spacing: 6
                    Repeater {
                        model: ["xmark", "checkmark", "plus", "minus", "chevron.left", "chevron.right",
                                "chevron.up.chevron.down", "magnifyingglass", "ellipsis", "folder", "folder.fill",
                                "doc", "trash", "tag", "heart", "heart.fill", "star", "star.fill", "gearshape",
                                "power", "wifi", "wifi.slash", "battery.75percent", "speaker.wave.2.fill",
                                "play.fill", "pause.fill", "shuffle", "repeat", "music.note", "photo", "globe",
                                "lock.fill", "calendar", "clock", "info.circle", "exclamationmark.triangle",
                                "xmark.circle.fill", "checkmark.circle.fill", "switch.2", "square.grid.2x2",
                                "list.bullet", "internaldrive", "arrow.down.circle", "sun.max", "moon.stars.fill"]
                        Symbol {
                            required property string modelData
                            name: modelData
                            size: line.modelData
                            color: Materials.primary(SystemState.preferences.isDark)
                        }
                    }
                }
            }
        }
    }
    // Thin, light, regular, medium, semibold, bold, heavy and black.
    GallerySample {
        title: "Weights"
        variants: ["normal"]
        Column {
            spacing: 6
            Repeater {
                model: ["chevron.left", "xmark", "checkmark", "heart", "magnifyingglass", "star.slash"]
                Row {
                    id: weights
                    required property string modelData
                    spacing: 8
                    Repeater {
                        model: [Font.Thin, Font.Light, Font.Normal, Font.Medium, Font.DemiBold, Font.Bold,
                                Font.ExtraBold, Font.Black]
                        Symbol {
                            required property int modelData
                            name: weights.modelData
                            size: 13
                            weight: modelData
                            color: Materials.primary(SystemState.preferences.isDark)
                        }
                    }
                }
            }
        }
    }
    GallerySample {
        title: "Two colours"
        variants: ["normal"]
        Row {
            spacing: 10
            Symbol {
                name: "exclamationmark.triangle.fill"
                size: 15.5
                color: "white"
                secondaryColor: ControlLook.warning
            }
            Symbol {
                name: "xmark.circle.fill"
                size: 13.5
                color: Materials.primary(SystemState.preferences.isDark)
                secondaryColor: Materials.fill(Materials.Regular, SystemState.preferences.isDark)
            }
            Symbol {
                name: "checkmark.circle.fill"
                size: 15
                color: "white"
                secondaryColor: ControlLook.accent(SystemState.preferences.isDark)
            }
        }
    }
}
