import QtQuick
import OrvoOS

// The close, minimise and full-screen controls at the top-left corner of a window: coloured on
// the focused window or while hovered, grey otherwise; their glyphs show only while hovered.
// Resting on the green control opens the tiling panel under the controls.
Row {
    id: root

    property bool active: true
    property bool fullScreen: false
    // Whether the window can be tiled; without it the panel never shows.
    property bool canTile: true
    // What the tiling panel frosts over: the window's content, a sibling of the controls.
    property Item backdrop: null
    signal close()
    signal minimize()
    signal zoom()
    signal tile(string layout)

    readonly property bool hovering: hover.hovered
    readonly property bool panelShown: timing.showTiles && canTile
    // The panel is made the first time the pointer comes to the green control, during the rest
    // before it shows, rather than with every window.
    property bool panelWanted: false

    spacing: 7

    HoverHandler { id: hover }

    TilePanelTiming { id: timing }

    Repeater {
        model: [
            { name: "close", colour: Qt.rgba(1.0, 0.37, 0.34, 1), symbol: "xmark" },
            { name: "minimize", colour: Qt.rgba(1.0, 0.74, 0.18, 1), symbol: "minus" },
            { name: "zoom", colour: Qt.rgba(0.16, 0.78, 0.25, 1), symbol: "arrow.up.left.and.arrow.down.right" }
        ]

        delegate: Rectangle {
            id: light

            required property var modelData
            readonly property bool green: modelData.name === "zoom"
            objectName: "trafficLight." + modelData.name
            width: 10
            height: 10
            radius: 5
            color: root.active || root.hovering ? modelData.colour : Qt.rgba(0.5, 0.5, 0.5, 0.45)
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
            scale: tap.pressed ? 0.85 : 1
            z: green ? 1 : 0

            Behavior on scale {
                SpringNumberAnimation { spring: SystemSprings.windowChrome }
            }

            Symbol {
                anchors.centerIn: parent
                name: light.modelData.symbol
                size: 5.5
                weight: Font.Black
                color: Qt.rgba(0, 0, 0, 0.55)
                opacity: root.hovering ? 1 : 0
            }

            HoverHandler {
                enabled: light.green
                onHoveredChanged: {
                    timing.overGreen = hovered;
                    if (hovered)
                        root.panelWanted = true;
                }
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

            Loader {
                // Its leading edge lines up with the red control's, 7 points below the controls.
                x: -34
                y: 17
                active: light.green && root.canTile && root.panelWanted
                asynchronous: true
                sourceComponent: TilePanel {
                    id: panel
                    objectName: "tilePanel"
                    fullScreen: root.fullScreen
                    backdrop: root.backdrop
                    shown: root.panelShown
                    onHoveringChanged: timing.overPanel = hovering
                    onPicked: (layout) => {
                        timing.picked();
                        if (layout === "")
                            root.zoom();
                        else
                            root.tile(layout);
                    }
                }
            }
        }
    }
}
