import QtQuick
import OrvoOS

// The Dock's clear glass: a live blur of what lies behind, a faint tint, an inner highlight line
// and an outer edge line, in a rounded rectangle.
Item {
    id: root

    property Item source
    property real radius: 26
    property real blur: 40
    property bool dark: false
    property bool reduceTransparency: false

    readonly property color baseColor: dark ? Qt.rgba(0.18, 0.18, 0.18, 1) : "white"
    readonly property real highlightOpacity: dark ? 0.14 : 0.45
    readonly property real edgeOpacity: dark ? 0.35 : 0.08

    BackdropBlur {
        anchors.fill: parent
        source: root.source
        radius: root.blur
        corner: root.radius
        feather: 0
        dark: root.dark
        reduceTransparency: root.reduceTransparency
    }

    // Over the blur the tint; where there is no blur the plain fill below it already carries it.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        color: root.baseColor
        opacity: 0.18
    }

    // The highlight straddles the edge, half of it inside.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -0.3
        radius: root.radius + 0.3
        antialiasing: true
        color: "transparent"
        border.width: 0.6
        border.color: Qt.rgba(1, 1, 1, root.highlightOpacity)
    }

    // The edge lies just outside the shape.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -0.5
        radius: root.radius + 0.5
        antialiasing: true
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, root.edgeOpacity)
    }
}
