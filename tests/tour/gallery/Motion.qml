import QtQuick
import OrvoOS

GalleryGroup {
    title: "Motion"

    GallerySample {
        title: "Press bounce button"
        variants: ["normal", "hover", "pressed"]

        PressBounceStyle {
            AppIcon { app: "music"; size: 64 }
        }
    }

    GallerySample {
        title: "Press bounce button without shadow"
        variants: ["normal", "pressed"]

        PressBounceStyle {
            shadow: false
            AppIcon { app: "files"; size: 64 }
        }
    }

    GallerySample {
        title: "Hover lift card"
        variants: ["normal", "hover"]

        HoverLift {
            width: 96
            height: 96
            hoverScale: 1.04
            rise: 3
            cornerRadius: 8

            Rectangle {
                width: 96
                height: 96
                radius: 8
                gradient: Gradient {
                    GradientStop { position: 0; color: "#ff7a59" }
                    GradientStop { position: 1; color: "#c2185b" }
                }
            }
        }
    }
}
