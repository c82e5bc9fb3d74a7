import QtQuick
import OrvoOS

// The opaque rounded panel behind floating panels and dialogs, with an optional tint at 12 %.
Rectangle {
    id: root

    property bool isDark: KitAppearance.dark
    property real cornerRadius: 0
    property color tint: "transparent"

    radius: cornerRadius
    color: PaneStyle.glassFillColor(isDark)

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.tint
        opacity: 0.12
    }
    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: PaneStyle.primaryColor(root.isDark, 0.1)
    }
}
