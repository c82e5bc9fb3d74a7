import QtQuick
import OrvoOS

// The playlists, one row each on a card: cover, name, count of stored songs and a chevron; a click
// hands the playlist's id to `open`. Without playlists, a short note says how to make one.
Item {
    id: list

    property LibraryRows playlists
    property Flickable scroller
    signal open(string id)

    readonly property real rowHeight: 37.5 + 17
    readonly property bool dark: KitAppearance.dark

    implicitHeight: playlists.count > 0 ? playlists.count * rowHeight : empty.height

    Column {
        id: empty

        objectName: "playlistsEmpty"
        width: parent.width
        visible: list.playlists.count === 0
        topPadding: 34
        bottomPadding: 34
        spacing: 6

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "music.note.list"
            size: 26
            weight: Font.Light
            color: PaneStyle.secondaryColor(list.dark)
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Localization.L("No playlists yet")
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(list.dark, 1)
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L("Click New Playlist, or right-click songs and choose Add to Playlist.")
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(list.dark)
        }
    }

    CardBackground {
        anchors.fill: parent
        cornerRadius: 11
        visible: list.playlists.count > 0
    }

    PageSpan {
        id: span

        item: list
        scroller: list.scroller
    }

    ListView {
        id: view

        objectName: "playlistList"
        width: parent.width
        y: span.shownTop
        height: span.shownHeight
        contentY: span.shownTop
        interactive: false
        reuseItems: true
        model: list.playlists

        delegate: PressableStyle {
            id: entry

            required property var row

            objectName: "playlistRow"
            width: view.width
            height: list.rowHeight
            onClicked: list.open(entry.row.id)

            PlaylistCover {
                id: cover

                x: 8.5
                anchors.verticalCenter: parent.verticalCenter
                favourites: entry.row.favourites
                cover: entry.row.cover
                size: 37.5
            }

            Column {
                x: cover.x + cover.width + 10
                width: chevron.x - x - 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "playlistName"
                    width: parent.width
                    text: entry.row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(list.dark, 1)
                }

                Text {
                    text: entry.row.count
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(list.dark)
                }
            }

            Symbol {
                id: chevron

                x: parent.width - 8.5 - width
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 9
                weight: Font.DemiBold
                color: PaneStyle.tertiaryColor(list.dark)
            }
        }
    }
}
