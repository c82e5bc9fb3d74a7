import QtQuick
import OrvoOS

GalleryGroup {
    title: "Scrolling title"

    GallerySample {
        title: "Title that fits"
        variants: ["normal"]
        ScrollingTitle { width: 200; text: "Blue in Green"; size: 13; weight: Font.DemiBold }
    }
    GallerySample {
        title: "Title too long, resting at its start"
        variants: ["normal"]
        ScrollingTitle { width: 200; text: "Concerto for Two Violins in D minor: II. Largo ma non tanto"; size: 13 }
    }
    GallerySample {
        title: "Title too long, Reduce Motion on"
        variants: ["normal"]
        ScrollingTitle {
            width: 200
            text: "Concerto for Two Violins in D minor: II. Largo ma non tanto"
            size: 13
            accessibilityReduceMotion: true
        }
    }
}
