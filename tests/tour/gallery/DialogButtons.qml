import QtQuick
import OrvoOS

// Dialog buttons take no hover effect.
GalleryGroup {
    title: "Dialog buttons"

    GallerySpecimen {
        title: "Prominent"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "OK"; prominent: true }
    }
    GallerySpecimen {
        title: "Prominent, destructive"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "Delete"; prominent: true; destructive: true }
    }
    GallerySpecimen {
        title: "Regular"
        variants: ["normal", "pressed", "disabled", "inactive"]
        DialogButton { width: 190; title: "Cancel" }
    }
    GallerySpecimen {
        title: "Label width"
        variants: ["normal"]
        DialogButton { title: "OK"; prominent: true }
    }
}
