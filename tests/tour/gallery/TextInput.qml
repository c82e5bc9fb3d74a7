import QtQuick
import OrvoOS

GalleryGroup {
    title: "Text input"

    // Callers put the field on a capsule of their own; the gallery shows it on a header capsule.
    component FieldOnCapsule: Item {
        property alias prompt: field.prompt
        property alias text: field.text
        property alias secure: field.secure
        property alias focused: field.focused

        implicitWidth: 180
        implicitHeight: 24

        HeaderCapsule {
            anchors.fill: parent
            dark: SystemState.preferences.isDark
        }
        OrvoTextField {
            id: field
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
        }
    }

    GallerySample {
        title: "Text field, empty"
        FieldOnCapsule { prompt: "Search" }
    }
    GallerySample {
        title: "Text field with text"
        FieldOnCapsule { prompt: "Search"; text: "Quarterly report" }
    }
    GallerySample {
        title: "Secure text field"
        FieldOnCapsule { prompt: "Password"; text: "opensesame"; secure: true }
    }
    // A window holds one focused field, so it is shown once; the rename field has a group of its own.
    GallerySample {
        title: "Text field, focused"
        variants: ["normal"]
        FieldOnCapsule { prompt: "Search"; text: "Quarterly report"; focused: true }
    }
}
