import QtQuick
import OrvoOS

GalleryGroup {
    title: "Switches and sliders"

    GallerySpecimen {
        title: "Switch, off"
        SwitchBody {}
    }
    GallerySpecimen {
        title: "Switch, on"
        SwitchBody { isOn: true }
    }
    GallerySpecimen {
        title: "Switch with its label"
        SwitchBody { label: "Wi-Fi"; isOn: true }
    }
    GallerySpecimen {
        title: "Slider"
        GlassSlider { width: 160; value: 0.4 }
    }
    GallerySpecimen {
        title: "Slider, full"
        GlassSlider { width: 160; value: 1 }
    }
    GallerySpecimen {
        title: "Segmented, titles"
        GlassSegmented {
            options: [{ value: "songs", title: "Songs" }, { value: "albums", title: "Albums" },
                      { value: "artists", title: "Artists" }]
            selection: "albums"
        }
    }
    GallerySpecimen {
        title: "Segmented, fixed width"
        GlassSegmented {
            fixedWidth: 220
            options: [{ value: "day", title: "Day" }, { value: "week", title: "Week" }]
            selection: "day"
        }
    }
    GallerySpecimen {
        title: "Segmented, symbols"
        GlassSegmented {
            icons: true
            options: [{ value: "icons", title: "square.grid.2x2" }, { value: "list", title: "list.bullet" },
                      { value: "gallery", title: "photo" }]
            selection: "icons"
        }
    }
}
