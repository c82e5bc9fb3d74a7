import QtQuick
import OrvoOS

GalleryGroup {
    title: "Switches and sliders"

    GallerySample {
        title: "Switch, off"
        SwitchBody {}
    }
    GallerySample {
        title: "Switch, on"
        SwitchBody { isOn: true }
    }
    GallerySample {
        title: "Switch with its label"
        SwitchBody { label: "Wi-Fi"; isOn: true }
    }
    GallerySample {
        title: "Slider"
        GlassSlider { width: 160; value: 0.4 }
    }
    GallerySample {
        title: "Slider, full"
        GlassSlider { width: 160; value: 1 }
    }
    GallerySample {
        title: "Segmented, titles"
        GlassSegmented {
            options: [{ value: "songs", title: "Songs" }, { value: "albums", title: "Albums" },
                      { value: "artists", title: "Artists" }]
            selection: "albums"
        }
    }
    GallerySample {
        title: "Segmented, fixed width"
        GlassSegmented {
            fixedWidth: 220
            options: [{ value: "day", title: "Day" }, { value: "week", title: "Week" }]
            selection: "day"
        }
    }
    GallerySample {
        title: "Segmented, symbols"
        GlassSegmented {
            icons: true
            options: [{ value: "icons", title: "square.grid.2x2" }, { value: "list", title: "list.bullet" },
                      { value: "gallery", title: "photo" }]
            selection: "icons"
        }
    }
}
