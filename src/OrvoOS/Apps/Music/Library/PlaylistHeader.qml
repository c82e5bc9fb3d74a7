import QtQuick
import OrvoOS

// The top of a playlist's page: the large cover, the name (edited in place, except for the
// favourite songs), the count of songs found in the library, and Play, Shuffle and "Delete
// Playlist…". A name is committed by Return or by leaving the field; text being typed is never
// replaced by a change of the stored name.
Item {
    id: header

    // The page's playlist map: id, name, count, empty, favourites, cover.
    property var playlist: ({})
    readonly property string stored: playlist.name || ""
    readonly property bool favourites: playlist.favourites || false
    readonly property bool dark: KitAppearance.dark
    property string name
    property bool editing: false

    signal play(bool shuffle)
    signal rename(string name)
    signal deleteAsked()

    implicitHeight: 127.5

    onStoredChanged: if (!editing) name = stored
    Component.onCompleted: name = stored

    RestingShadow {
        x: cover.x
        y: cover.y
        width: cover.width
        height: cover.height
        cornerRadius: 8
        shadowOpacity: 0.18
        shadowRadius: 8
        shadowY: 4
    }

    PlaylistCover {
        id: cover

        favourites: header.favourites
        cover: header.playlist.cover || null
        size: 127.5
    }

    Column {
        x: cover.width + 15
        y: cover.height - height
        width: header.width - x
        spacing: 4

        Text {
            objectName: "playlistTitle"
            width: parent.width
            visible: header.favourites
            text: header.stored
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 20
            font.bold: true
            color: PaneStyle.primaryColor(header.dark, 1)
        }

        OrvoTextField {
            objectName: "playlistNameField"
            width: parent.width
            height: 28
            visible: !header.favourites
            prompt: "Playlist Name"
            text: header.name
            font: Qt.font({ pixelSize: 20, weight: Font.Bold })
            focused: header.editing
            clearsOnEscape: false
            onEdited: text => header.name = text
            onSubmitted: header.rename(header.name)
            onFocusedEdited: focused => {
                header.editing = focused
                if (!focused)
                    header.rename(header.name)
            }
        }

        Text {
            objectName: "playlistCount"
            text: header.playlist.count || ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: PaneStyle.secondaryColor(header.dark)
        }

        // The buttons sit 5 points lower than the column's spacing alone would put them.
        Item {
            width: buttons.width
            height: buttons.height + 5

            Row {
                id: buttons

                y: 5
                spacing: 8.5

                PillButton {
                    objectName: "playlistPlay"
                    title: "Play"
                    prominent: true
                    enabled: !header.playlist.empty
                    onClicked: header.play(false)
                }

                PillButton {
                    objectName: "playlistShuffle"
                    title: "Shuffle"
                    enabled: !header.playlist.empty
                    onClicked: header.play(true)
                }

                PillButton {
                    objectName: "playlistDelete"
                    title: "Delete Playlist…"
                    visible: !header.favourites
                    onClicked: header.deleteAsked()
                }
            }
        }
    }
}
