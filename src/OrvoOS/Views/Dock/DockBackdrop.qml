import QtQuick
import OrvoOS

// A second copy of the Dock's glass, mounted beneath the windows while a window folds into the
// Dock. From 0.14 s to 0.38 s of the fold it stands in for the Dock's own glass, so that the
// shrinking window passes over the glass but under the icons. In full screen the Dock keeps its
// own glass and this one stays invisible. It takes no hits.
DockSurface {
    property bool inFullScreen: false

    radius: DesktopSpace.dockCornerRadius
    blur: 40
    dark: SystemState.preferences.isDark
    reduceTransparency: SystemState.preferences.reduceTransparency
    enabled: false
    opacity: SystemState.dock.dockSwallowing && !inFullScreen ? 1 : 0
}
