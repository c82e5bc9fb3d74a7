import QtQuick
import OrvoOS

// The close, minimise and full-screen controls at the top-left corner of a window: coloured on
// the focused window or while hovered, grey otherwise; their glyphs show only while hovered.
Row {
    id: root

    property bool active: true
    property bool fullScreen: false
    signal close()
    signal minimize()
    signal zoom()

    readonly property bool hovering: hover.hovered

    spacing: 7

    HoverHandler { id: hover }

    Repeater {
        model: [
            { name: "close", colour: Qt.rgba(1.0, 0.37, 0.34, 1), symbol: "xmark" },
            { name: "minimize", colour: Qt.rgba(1.0, 0.74, 0.18, 1), symbol: "minus" },
            { name: "zoom", colour: Qt.rgba(0.16, 0.78, 0.25, 1), symbol: "arrow.up.left.and.arrow.down.right" }
        ]

        delegate: Rectangle {
            id: light

            required property var modelData
            objectName: "trafficLight." + modelData.name
            width: 10
            height: 10
            radius: 5
            color: root.active || root.hovering ? modelData.colour : Qt.rgba(0.5, 0.5, 0.5, 0.45)
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
            scale: tap.pressed ? 0.85 : 1

            Behavior on scale {
                SpringNumberAnimation { spring: Springs.windowChrome }
            }

            Symbol {
                anchors.centerIn: parent
                name: light.modelData.symbol
                size: 5.5
                weight: Font.Black
                color: Qt.rgba(0, 0, 0, 0.55)
                opacity: root.hovering ? 1 : 0
            }

            TapHandler {
                id: tap
                onTapped: {
                    if (light.modelData.name === "close")
                        root.close();
                    else if (light.modelData.name === "minimize")
                        root.minimize();
                    else
                        root.zoom();
                }
            }
        }
    }
}
