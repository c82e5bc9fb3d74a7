import QtQuick
import OrvoOS

// Dialog buttons take no hover effect.
GalleryGroup {
    title: "Dialog buttons"

    GallerySample {
        title: "Prominent"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "OK"; prominent: true }
    }
    GallerySample {
        title: "Prominent, destructive"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "Delete"; prominent: true; destructive: true }
    }
    GallerySample {
        title: "Regular"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "Cancel" }
    }
    GallerySample {
        title: "Label width"
        variants: ["normal"]
        DialogButton { title: "OK"; prominent: true }
    }
}
