import QtQuick
import OrvoOS

GalleryGroup {
    title: "Menus"

    GallerySample {
        title: "Picker"
        variants: ["normal", "hover", "pressed", "disabled", "inactive"]
        OrvoPicker { options: ["Small", "Medium", "Large"]; selection: "Medium" }
    }
    GallerySample {
        title: "Picker, long title"
        variants: ["normal", "disabled"]
        OrvoPicker { options: ["Automatic (Follow the System)"]; selection: options[0] }
    }
    GallerySample {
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
    GallerySample {
        title: "Command row"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Quick Look"; shortcut: "Space" }
    }
    GallerySample {
        title: "Command row, checked"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Dynamic Wallpaper"; checked: true }
    }
    GallerySample {
        title: "Command row, disabled"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Empty Trash…"; available: false }
    }
    GallerySample {
        title: "Command row, symbol (checked)"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Share…"; iconForm: "symbol"; iconName: "square.and.arrow.up"; checked: true }
    }
    GallerySample {
        title: "Command row, tag dot"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "Blue"; iconForm: "dot"; iconName: "Blue" }
    }
    GallerySample {
        title: "Command row, empty ring"
        variants: ["normal", "hover"]
        IconMenuRow { width: 200; title: "No Colour"; iconForm: "ring" }
    }
    GallerySample {
        title: "Submenu row"
        variants: ["normal", "hover"]
        SubmenuRow { width: 200; title: "Appearance" }
    }
    GallerySample {
        title: "Submenu row, open, with symbol"
        variants: ["normal"]
        SubmenuRow { width: 200; title: "Tags"; icon: "tag"; open: true }
    }
    // The centre falls on the green dot, which is chosen: hovered it shows its cross.
    GallerySample {
        title: "Tag dots, red and green chosen"
        variants: ["normal", "hover"]
        TagDotsRow { width: implicitWidth; selected: ["Red", "Green"] }
    }
    GallerySample {
        title: "Tag dots, none chosen"
        variants: ["normal", "hover"]
        TagDotsRow { width: implicitWidth; selected: [] }
    }
}
