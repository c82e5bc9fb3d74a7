import QtQuick
import OrvoOS

// The Library's root page in its mode (Albums, Playlists, Artists or Songs), narrowed by the
// search: the count as subtitle, "New Playlist" or "Add Music…", then the mode's list, the
// empty library, or the note that the search found nothing.
PageView {
    id: root

    property LibraryPageModel model
    readonly property LibraryBrowser browser: model.browser
    readonly property string mode: browser.mode
    readonly property string shownContent: browser.libraryEmpty && mode !== "playlists" ? "empty"
                                      : browser.noResults !== "" ? "noResults" : mode

    objectName: "libraryRootPage"
    plainText: true
    title: browser.pageTitle
    subtitle: browser.subtitle
    controls: [
        PillButton {
            objectName: "newPlaylistButton"
            visible: root.mode === "playlists"
            title: "New Playlist"
            onClicked: root.browser.newPlaylist()
        },
        PillButton {
            objectName: "libraryAddMusic"
            visible: root.mode !== "playlists" && !root.browser.libraryEmpty
            title: "Add Music…"
            onClicked: MusicAdding.addMusic(FolderPickerCenter)
        }
    ]

    Loader {
        objectName: "libraryContent"
        width: parent.width
        sourceComponent: ({
            empty: emptyLibrary,
            noResults: noResults,
            songs: songs,
            albums: albums,
            artists: artists,
            playlists: playlists
        })[root.shownContent]
    }

    Component {
        id: emptyLibrary

        EmptyLibrary {
            objectName: "emptyLibrary"
        }
    }

    Component {
        id: noResults

        Text {
            objectName: "libraryNoResults"
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            text: root.browser.noResults
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: PaneStyle.secondaryColor(KitAppearance.dark)
        }
    }

    Component {
        id: songs

        SongListView {
            model: root.model
            scroller: root.flickable
        }
    }

    Component {
        id: albums

        AlbumGrid {
            albums: root.model.albums
            scroller: root.flickable
            onOpen: id => root.browser.openAlbum(id)
        }
    }

    Component {
        id: artists

        ArtistList {
            artists: root.model.artists
            scroller: root.flickable
            onOpen: name => root.browser.openArtist(name)
        }
    }

    Component {
        id: playlists

        PlaylistList {
            playlists: root.model.playlists
            scroller: root.flickable
            onOpen: id => root.browser.openPlaylist(id)
        }
    }
}
