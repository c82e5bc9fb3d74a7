import QtQuick
import OrvoOS

// The artists of the library, one row each: picture, name, a star for a favourite, the song count
// and a chevron; a click hands the artist's name to `open`. It makes only the rows the page shows.
Item {
    id: list

    property LibraryRows artists
    property Flickable scroller
    signal open(string name)

    readonly property real rowHeight: 50
    readonly property bool dark: KitAppearance.dark

    implicitHeight: artists.count * rowHeight

    PageSpan {
        id: span

        item: list
        scroller: list.scroller
    }

    ListView {
        id: view

        objectName: "artistList"
        width: parent.width
        y: span.shownTop
        height: span.shownHeight
        contentY: span.shownTop
        interactive: false
        reuseItems: true
        model: list.artists

        delegate: PressableStyle {
            id: entry

            required property int index
            required property var row

            objectName: "artistRow"
            width: view.width
            height: list.rowHeight
            onClicked: list.open(entry.row.name)

            ArtistPicture {
                id: picture

                anchors.verticalCenter: parent.verticalCenter
                photo: entry.row.photo
                cover: entry.row.cover
                size: 38
            }

            Row {
                x: picture.width + 11
                width: parent.width - x - trailing.width - 11
                anchors.verticalCenter: parent.verticalCenter
                spacing: 11

                Text {
                    objectName: "artistName"
                    width: Math.min(implicitWidth, parent.width - (star.visible ? star.width + 11 : 0))
                    text: entry.row.shownName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: PaneStyle.primaryColor(list.dark, 1)
                }

                Symbol {
                    id: star

                    objectName: "artistFavourite"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.row.favourite
                    name: "star.fill"
                    size: 10
                    color: "#ffcc00"
                }
            }

            Row {
                id: trailing

                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 11

                Text {
                    text: entry.row.count
                    textFormat: Text.PlainText
                    font.pointSize: 10.5 * 0.75
                    color: PaneStyle.secondaryColor(list.dark)
                }

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 9
                    weight: Font.DemiBold
                    color: PaneStyle.tertiaryColor(list.dark)
                }
            }

            Rectangle {
                x: 49
                y: parent.height - height
                width: parent.width - x
                height: 0.5
                visible: entry.index < list.artists.count - 1
                color: PaneStyle.primaryColor(list.dark, 0.1)
            }
        }
    }
}
