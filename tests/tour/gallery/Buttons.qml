import QtQuick
import OrvoOS

GalleryGroup {
    title: "Buttons"

    GallerySample {
        title: "Form button"
        FormButtonBody { title: "Choose…" }
    }
    GallerySample {
        title: "Glass button"
        GlassButtonBody { title: "Cancel" }
    }
    GallerySample {
        title: "Glass button, prominent"
        GlassButtonBody { title: "Done"; prominent: true }
    }
    GallerySample {
        title: "Pill button"
        PillButton { title: "Open" }
    }
    GallerySample {
        title: "Pill button, prominent"
        PillButton { title: "Install"; prominent: true }
    }
    GallerySample {
        title: "Icon button"
        GlassIconBody { symbol: "gearshape" }
    }
    GallerySample {
        title: "Icon button, always visible"
        GlassIconBody { symbol: "square.and.arrow.up"; alwaysVisible: true }
    }
    GallerySample {
        title: "Panel close button"
        PanelCloseButton {}
    }
    GallerySample {
        title: "Pressable row"
        PressableStyle {
            Row {
                spacing: 6
                Symbol { name: "folder"; size: 13; color: ControlLook.accent(SystemState.preferences.isDark); anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "Documents"
                    font.pixelSize: 12
                    color: Materials.primary(SystemState.preferences.isDark)
                }
            }
        }
    }
    // The centre falls on the middle button, which is off, so its hover and press show.
    GallerySample {
        title: "Radio group"
        OrvoRadioGroup {
            spacing: 14
            options: ["Light", "Dark", "Auto"]
            selection: "Light"
        }
    }
    GallerySample {
        title: "Checkbox"
        CheckboxStyle { title: "Show all files" }
    }
    GallerySample {
        title: "Checkbox, checked"
        CheckboxStyle { title: "Show all files"; checked: true }
    }
}
