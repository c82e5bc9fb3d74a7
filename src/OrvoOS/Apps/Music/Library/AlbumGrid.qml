import QtQuick
import OrvoOS

// Albums as a grid of five columns: the cover, lifted while the pointer is over it, then the
// album's name and artist. A click hands the album's id to `open`. As tall as all its rows, it
// makes only those the page shows.
Item {
    id: grid

    property LibraryRows albums
    property Flickable scroller
    signal open(string id)

    readonly property real cellWidth: Math.max(10, (width - 4 * 15) / 5)
    // The cover, its 3 points below, the two lines of text 3 apart, and 18 to the next row.
    readonly property real rowHeight: cellWidth + 3 + 3 + 15 + 3 + 13 + 18
    readonly property int rowCount: Math.ceil(albums.count / 5)

    implicitHeight: Math.max(0, rowCount * rowHeight - 18)

    PageSpan {
        id: span

        item: grid
        scroller: grid.scroller
    }

    GridView {
        id: view

        objectName: "albumGrid"
        width: parent.width + 15
        y: span.shownTop
        height: span.shownHeight
        contentY: span.shownTop
        interactive: false
        reuseItems: true
        cellWidth: grid.cellWidth + 15
        cellHeight: grid.rowHeight
        model: grid.albums

        delegate: PressableStyle {
            id: cell

            required property var row

            objectName: "albumCell"
            width: grid.cellWidth
            height: grid.rowHeight - 18
            onClicked: grid.open(cell.row.id)

            Column {
                width: parent.width
                spacing: 3

                HoverLift {
                    width: parent.width
                    height: width + 3
                    hoverScale: 1.03
                    rise: 2
                    cornerRadius: 7

                    Artwork {
                        width: parent.width
                        height: parent.width
                        track: cell.row.cover
                        radius: 7
                    }
                }

                Text {
                    objectName: "albumCellName"
                    width: parent.width
                    text: cell.row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(KitAppearance.dark, 1)
                }

                Text {
                    width: parent.width
                    text: cell.row.artist
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(KitAppearance.dark)
                }
            }
        }
    }
}
