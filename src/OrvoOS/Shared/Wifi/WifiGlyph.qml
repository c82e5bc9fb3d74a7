import QtQuick
import OrvoOS

// The Wi-Fi symbol filled to a number of bars: the lit arcs from the dot outwards in `color`, the
// rest faint. 0 and 1 bar draw alike.
Item {
    id: glyph

    property int bars: 3
    property real size: 12
    property int weight: Font.Normal
    property color color: "black"

    // How much of the symbol, from its foot, one, two and three bars light.
    readonly property real litFraction: [0.5, 0.5, 0.74, 1][Math.max(0, Math.min(3, bars))]

    implicitWidth: size
    implicitHeight: size

    Symbol {
        anchors.fill: parent
        visible: glyph.litFraction < 1
        name: "wifi"
        size: glyph.size
        weight: glyph.weight
        color: Qt.rgba(glyph.color.r, glyph.color.g, glyph.color.b, glyph.color.a * 0.25)
    }
    Item {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.round(parent.height * glyph.litFraction)
        clip: true

        Symbol {
            anchors.bottom: parent.bottom
            width: glyph.width
            height: glyph.height
            name: "wifi"
            size: glyph.size
            weight: glyph.weight
            color: glyph.color
        }
    }
}
