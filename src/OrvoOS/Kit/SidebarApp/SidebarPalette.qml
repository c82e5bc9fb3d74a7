import QtQuick
import OrvoOS

// Colours of the sidebar frame for the light and the dark appearance.
QtObject {
    property bool dark: false

    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property color accent: ControlLook.accent(dark)
    readonly property color inactiveSymbol: Qt.rgba(0.62, 0.62, 0.62, 1)
    readonly property color hairline: PaneStyle.primaryColor(dark, 0.08)
    readonly property color inactiveSelection: PaneStyle.primaryColor(dark, 0.10)
    readonly property color searchFill: PaneStyle.primaryColor(dark, 0.07)
    readonly property color sidebarPane: PaneStyle.sidebarPaneColor(dark)
    readonly property color windowPane: PaneStyle.windowPaneColor(dark)

    // Sizes in this system are screen points (logical pixels); Qt fonts take typographic points.
    function points(pixels) {
        return pixels * 0.75
    }
}
