import QtQuick
import OrvoOS

// A long run of tiles in a strip that scrolls sideways and runs to the pane's edges, its first tile
// in line with the section's title. Only the tiles in sight and a little beyond are made, so fifty
// photos cost the pane no more to show than five.
Item {
    id: strip

    property alias model: list.model
    property alias delegate: list.delegate
    // Stands before the first tile, such as a tile that adds more.
    property alias header: list.header

    width: parent ? parent.width : 0
    height: 79 + 6

    ListView {
        id: list

        objectName: "wallpaperList"
        x: -22
        y: 3
        width: strip.width + 44
        height: 79
        orientation: ListView.Horizontal
        leftMargin: 22
        rightMargin: 22
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }
}
