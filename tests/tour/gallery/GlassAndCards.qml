import QtQuick
import OrvoOS

GalleryGroup {
    title: "Glass and cards"

    // Something with detail for glass to blur: stripes of colour and a line of text.
    component Detail: Item {
        id: detail
        Row {
            anchors.fill: parent
            Repeater {
                model: ["#ff3b30", "#ff9500", "#ffcc00", "#34c759", "#007aff", "#5856d6", "#af52de"]
                Rectangle {
                    required property string modelData
                    width: detail.width / 7
                    height: detail.height
                    color: modelData
                }
            }
        }
        Text {
            anchors.centerIn: parent
            text: "Aa Bb Cc 123"
            font.pixelSize: 22
            font.weight: Font.Bold
            color: "white"
        }
    }

    GallerySample {
        title: "Card"
        variants: ["normal"]
        CardBackground { width: 180; height: 64; cornerRadius: 10 }
    }
    GallerySample {
        title: "Glass panel"
        variants: ["normal"]
        GlassBackground { width: 180; height: 64; cornerRadius: 12 }
    }
    GallerySample {
        title: "Glass panel, tinted"
        variants: ["normal"]
        GlassBackground { width: 180; height: 64; cornerRadius: 12; tint: ControlLook.accent(SystemState.preferences.isDark) }
    }
    GallerySample {
        title: "Glass panel with its shadow"
        variants: ["normal"]
        Item {
            width: 220
            height: 120
            ShapeShadow {
                anchors.centerIn: parent
                width: 180
                height: 64
                cornerRadius: 12
                shadowOpacity: 0.25
                shadowRadius: 12
                shadowY: 6
            }
            GlassBackground {
                anchors.centerIn: parent
                width: 180
                height: 64
                cornerRadius: 12
            }
        }
    }
    GallerySample {
        title: "Window and sidebar panes"
        variants: ["normal"]
        Row {
            Rectangle { width: 90; height: 64; color: PaneStyle.sidebarPaneColor(SystemState.preferences.isDark) }
            Rectangle { width: 90; height: 64; color: PaneStyle.windowPaneColor(SystemState.preferences.isDark) }
        }
    }
    GallerySample {
        title: "Header capsule"
        variants: ["normal"]
        HeaderCapsule { width: 180; height: 26; dark: SystemState.preferences.isDark }
    }
    // The detail reaches well past the glass on every side, as the desktop does behind the Dock:
    // a blur takes in what lies around it.
    GallerySample {
        title: "Backdrop blur, feathered"
        variants: ["normal"]
        Item {
            width: 280
            height: 140
            Detail {
                id: stripes
                anchors.fill: parent
            }
            BackdropBlur {
                anchors.centerIn: parent
                width: 160
                height: 70
                source: stripes
                radius: 20
                corner: 16
                feather: 12
                dark: SystemState.preferences.isDark
            }
        }
    }
    GallerySample {
        title: "Dock surface"
        variants: ["normal"]
        Item {
            width: 300
            height: 190
            Detail {
                id: dockBackdrop
                anchors.fill: parent
            }
            DockSurface {
                anchors.centerIn: parent
                width: 160
                height: 60
                radius: 18
                source: dockBackdrop
                dark: SystemState.preferences.isDark
            }
        }
    }
    GallerySample {
        title: "Materials: ultra-thin, thin, regular, thick"
        variants: ["normal"]
        Item {
            width: 220
            height: 64
            Detail {
                id: materialsBackdrop
                anchors.fill: parent
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                Repeater {
                    model: [Materials.UltraThin, Materials.Thin, Materials.Regular, Materials.Thick]
                    MaterialFill {
                        required property int modelData
                        width: 44
                        height: 44
                        radius: 8
                        material: modelData
                        source: materialsBackdrop
                        dark: SystemState.preferences.isDark
                    }
                }
            }
        }
    }
}
