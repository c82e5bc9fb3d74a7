import QtQuick
import OrvoOS

GalleryGroup {
    title: "Rename field"

    // It takes the focus as it appears and selects the name without its extension.
    GallerySpecimen {
        title: "Rename field"
        variants: ["normal"]
        InlineRenameField { name: "Notes.txt"; width: 120 }
    }
}
