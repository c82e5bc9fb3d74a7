import QtQuick
import OrvoOS

// A playlist's square cover: the pink star for the favourite songs, else the cover of its first
// song with a picture, else the note-list symbol on a faint square.
Item {
    id: playlistCover

    property bool favourites: false
    // A song map with id and artwork, or null.
    property var cover: null
    property real size: 37.5
    readonly property real radius: size > 60 ? 8 : 5.5
    readonly property bool dark: KitAppearance.dark

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: playlistCover.radius
        visible: playlistCover.favourites || !playlistCover.cover
        color: playlistCover.favourites ? Qt.rgba(1, 0.18, 0.33, 0.14) : PaneStyle.primaryColor(playlistCover.dark, 0.08)

        Symbol {
            anchors.centerIn: parent
            name: playlistCover.favourites ? "star.fill" : "music.note.list"
            size: playlistCover.size * (playlistCover.favourites ? 0.46 : 0.38)
            weight: playlistCover.favourites ? Font.DemiBold : Font.Light
            color: playlistCover.favourites ? Qt.rgba(1, 0.18, 0.33, 1) : PaneStyle.secondaryColor(playlistCover.dark)
        }
    }

    Loader {
        anchors.fill: parent
        active: !playlistCover.favourites && !!playlistCover.cover
        sourceComponent: Artwork {
            track: playlistCover.cover
            radius: playlistCover.radius
        }
    }
}
