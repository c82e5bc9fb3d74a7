import QtQuick
import OrvoOS

// The panel's hairline between regions, horizontal unless `vertical`; `strength` scales it (the
// main column's dividers are drawn at 60 %).
Rectangle {
    property SidebarPalette colors
    property bool vertical: false
    property real strength: 1

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: PaneStyle.primaryColor(colors.dark, 0.1 * strength)
}
