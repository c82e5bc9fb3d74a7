import QtQuick
import OrvoOS

// Tiles side by side in a strip that scrolls sideways and runs to the pane's edges, its first tile
// in line with the section's title.
Flickable {
    id: strip

    default property alias tiles: row.data

    x: -22
    width: (parent ? parent.width : 0) + 44
    height: row.height + 6
    contentWidth: row.width + 44
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row

        x: 22
        y: 3
        spacing: 10
    }
}
