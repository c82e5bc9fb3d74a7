import QtQuick
import OrvoOS

GalleryGroup {
    title: "Selection"

    GallerySample {
        title: "Selection rectangle"
        variants: ["normal"]
        SelectionRectangle { rect: Qt.rect(0, 0, 140, 72); shown: true }
    }
    GallerySample {
        title: "Three joined selected rows"
        variants: ["normal", "inactive"]
        Column {
            id: rows
            readonly property color fill: ControlLook.tintFor(ControlLook.accent(SystemState.preferences.isDark), WindowEnvironment.windowActive)
            SelectedRowShape { width: 220; height: 24; radius: 6; color: rows.fill; joinsBelow: true }
            SelectedRowShape { width: 220; height: 24; radius: 6; color: rows.fill; joinsAbove: true; joinsBelow: true }
            SelectedRowShape { width: 220; height: 24; radius: 6; color: rows.fill; joinsAbove: true }
        }
    }
    GallerySample {
        title: "Selected row alone"
        variants: ["normal", "inactive"]
        SelectedRowShape {
            width: 220; height: 24; radius: 6
            color: ControlLook.tintFor(ControlLook.accent(SystemState.preferences.isDark), WindowEnvironment.windowActive)
        }
    }
    GallerySample {
        title: "Equalizer bars, playing"
        variants: ["normal"]
        EqualizerBars { isAnimating: true; color: ControlLook.accent(SystemState.preferences.isDark) }
    }
    GallerySample {
        title: "Equalizer bars, paused"
        variants: ["normal"]
        EqualizerBars { isAnimating: false; color: ControlLook.accent(SystemState.preferences.isDark) }
    }
}
