import QtQuick
import OrvoOS

GalleryGroup {
    title: "Buttons"

    GallerySpecimen {
        title: "Form button"
        FormButtonBody { title: "Choose…" }
    }
    GallerySpecimen {
        title: "Glass button"
        GlassButtonBody { title: "Cancel" }
    }
    GallerySpecimen {
        title: "Glass button, prominent"
        GlassButtonBody { title: "Done"; prominent: true }
    }
    GallerySpecimen {
        title: "Pill button"
        PillButton { title: "Open" }
    }
    GallerySpecimen {
        title: "Pill button, prominent"
        PillButton { title: "Install"; prominent: true }
    }
    GallerySpecimen {
        title: "Icon button"
        GlassIconBody { symbol: "gearshape" }
    }
    GallerySpecimen {
        title: "Icon button, always visible"
        GlassIconBody { symbol: "square.and.arrow.up"; alwaysVisible: true }
    }
    GallerySpecimen {
        title: "Panel close button"
        PanelCloseButton {}
    }
    GallerySpecimen {
        title: "Pressable row"
        PressableStyle {
            Row {
                spacing: 6
                Symbol { name: "folder"; size: 13; color: ControlLook.accent(SystemState.isDark); anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "Documents"
                    font.pixelSize: 12
                    color: Materials.primary(SystemState.isDark)
                }
            }
        }
    }
    // The centre falls on the middle button, which is off, so its hover and press show.
    GallerySpecimen {
        title: "Radio group"
        OrvoRadioGroup {
            spacing: 14
            options: ["Light", "Dark", "Auto"]
            selection: "Light"
        }
    }
    GallerySpecimen {
        title: "Checkbox"
        CheckboxStyle { title: "Show all files" }
    }
    GallerySpecimen {
        title: "Checkbox, checked"
        CheckboxStyle { title: "Show all files"; checked: true }
    }
}
