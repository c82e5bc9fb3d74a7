import QtQuick
import OrvoOS

// A glass surface behind a view: the Dock's clear glass, or settled material under a tint. Both
// blur `source`, what lies behind the surface, where one is given.
Item {
    id: root

    property real radius: 5.5
    property bool clear: false
    property real blur: 40
    // A transparent tint means no tint.
    property color tint: "transparent"
    property Item source
    property bool dark: false
    property bool reduceTransparency: false

    DockSurface {
        anchors.fill: parent
        visible: root.clear
        source: root.clear ? root.source : null
        radius: root.radius
        blur: root.blur
        dark: root.dark
        reduceTransparency: root.reduceTransparency
    }

    Item {
        anchors.fill: parent
        visible: !root.clear

        SettledMaterial {
            anchors.fill: parent
            radius: root.radius
            material: Materials.Regular
            source: root.clear ? null : root.source
            dark: root.dark
            reduceTransparency: root.reduceTransparency
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            color: Materials.blurTileTint(root.dark)
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            color: root.tint
            opacity: 0.55
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            color: "transparent"
            border.width: 0.5
            border.color: Materials.primary(root.dark, 0.08)
        }
    }
}
