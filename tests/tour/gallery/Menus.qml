import QtQuick
import OrvoOS

GalleryGroup {
    title: "Menus"

    GallerySpecimen {
        title: "Picker"
        variants: ["normal", "hover", "pressed", "disabled", "inactive"]
        OrvoPicker { options: ["Small", "Medium", "Large"]; selection: "Medium" }
    }
    GallerySpecimen {
        title: "Picker, long title"
        variants: ["normal", "disabled"]
        OrvoPicker { options: ["Automatic (Follow the System)"]; selection: options[0] }
    }
    GallerySpecimen {
        title: "Menu button"
        variants: ["normal", "hover", "pressed"]
        OrvoMenuButton {
            Row {
                spacing: 4
                Text { text: "Sort By"; font.pixelSize: 11; color: Materials.primary(SystemState.preferences.isDark) }
                Symbol { name: "chevron.down"; size: 8; color: PaneStyle.secondaryColor(SystemState.preferences.isDark); anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
    GallerySpecimen {
        title: "Command row"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Quick Look"; shortcut: "Space" }
    }
    GallerySpecimen {
        title: "Command row, checked"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Dynamic Wallpaper"; checked: true }
    }
    GallerySpecimen {
        title: "Command row, disabled"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Empty Trash…"; available: false }
    }
    GallerySpecimen {
        title: "Command row, symbol (checked)"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Share…"; iconForm: "symbol"; iconName: "square.and.arrow.up"; checked: true }
    }
    GallerySpecimen {
        title: "Command row, tag dot"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Blue"; iconForm: "dot"; iconName: "Blue" }
    }
    GallerySpecimen {
        title: "Command row, empty ring"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "No Colour"; iconForm: "ring" }
    }
    GallerySpecimen {
        title: "Submenu row"
        variants: ["normal", "hover"]
        SubmenuRow { width: 200; title: "Appearance" }
    }
    GallerySpecimen {
        title: "Submenu row, open, with symbol"
        variants: ["normal"]
        SubmenuRow { width: 200; title: "Tags"; icon: "tag"; open: true }
    }
    // The centre falls on the green dot, which is chosen: hovered it shows its cross.
    GallerySpecimen {
        title: "Tag dots, red and green chosen"
        variants: ["normal", "hover"]
        TagDotsRow { width: implicitWidth; selected: ["Red", "Green"] }
    }
    GallerySpecimen {
        title: "Tag dots, none chosen"
        variants: ["normal", "hover"]
        TagDotsRow { width: implicitWidth; selected: [] }
    }
}
