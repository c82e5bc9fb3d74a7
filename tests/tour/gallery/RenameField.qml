import QtQuick
import OrvoOS

GalleryGroup {
    title: "Rename field"

    // It takes the focus as it appears and selects the name without its extension.
    GallerySample {
        title: "Rename field, editing"
        variants: ["normal"]
        // The field's text input is its one child item.
        readonly property var input: field.children[0]
        shows: input.activeFocus && input.selectedText === "Quarterly Report"

        InlineRenameField {
            id: field
            name: "Quarterly Report.pdf"
            width: 160
        }
    }
}
