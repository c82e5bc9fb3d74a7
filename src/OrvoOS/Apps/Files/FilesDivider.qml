import QtQuick
import OrvoOS

Rectangle {
    property SidebarPalette colors

    height: 1
    color: Qt.rgba(colors.primary.r, colors.primary.g, colors.primary.b, 0.1 * 0.6)
}
