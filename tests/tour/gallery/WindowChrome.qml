import QtQuick
import OrvoOS

GalleryGroup {
    title: "Window chrome"

    GallerySample {
        title: "Traffic lights"
        TrafficLights { active: WindowEnvironment.windowActive }
    }
    GallerySample {
        title: "Title bar with a row of controls"
        Rectangle {
            width: 380
            height: 44
            color: PaneStyle.windowPaneColor(SystemState.preferences.isDark)

            TrafficLights {
                x: 15.5
                anchors.verticalCenter: parent.verticalCenter
                active: WindowEnvironment.windowActive
            }
            TitleBarRow {
                x: 84
                width: parent.width - 84 - 12
                height: parent.height

                GlassIconBody { symbol: "chevron.left" }
                GlassIconBody { symbol: "chevron.right" }
                trailing: [
                    GlassIconBody { symbol: "square.grid.2x2" },
                    GlassIconBody { symbol: "magnifyingglass" }
                ]
            }
        }
    }
}
