import QtQuick
import OrvoOS

// A page reached from the root: an album, an artist, all of an artist's songs or a playlist,
// under the bar whose back button names where it leads.
PageView {
    id: subpage

    property LibraryPageModel model
    // How far the page has slid into place, 0 to 1: an album's songs come in with it.
    property real arrival: 1
    readonly property LibraryBrowser browser: model.browser
    readonly property string page: browser.page
    readonly property var album: model.album
    readonly property var playlist: model.playlist

    objectName: "librarySubpage"
    plainText: true
    largeTitle: false
    title: browser.pageTitle
    topBar: SubpageBar {
        objectName: "librarySubpageBar"
        plainText: true
        back: subpage.browser.backTitle
        onAction: subpage.browser.pop()
    }

    Loader {
        width: parent.width
        active: subpage.page === "album"
        visible: active
        sourceComponent: AlbumHeader {
            objectName: "albumHeader"
            album: subpage.album
            onOpenArtist: subpage.browser.openAlbumArtist(subpage.album.id)
            onPlay: shuffle => subpage.model.playAlbum(shuffle)
        }
    }

    Loader {
        width: parent.width
        active: subpage.page === "playlist"
        visible: active
        sourceComponent: PlaylistHeader {
            objectName: "playlistHeader"
            playlist: subpage.playlist
            onPlay: shuffle => subpage.model.playPlaylist(shuffle)
            onRename: name => subpage.model.renamePlaylist(name)
            onDeleteAsked: subpage.model.deletePlaylist()
        }
    }

    Text {
        visible: subpage.page === "artistSongs"
        text: Localization.L("Songs")
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.bold: true
        color: PaneStyle.primaryColor(KitAppearance.dark, 1)
    }

    Loader {
        width: parent.width
        active: subpage.page === "artist"
        visible: active
        sourceComponent: ArtistPage {
            model: subpage.model
            scroller: subpage.flickable
        }
    }

    Text {
        objectName: "playlistHint"
        width: parent.width
        visible: subpage.page === "playlist" && subpage.playlist.empty === true
        text: subpage.playlist.hint || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(KitAppearance.dark)
    }

    SongListView {
        id: songList

        readonly property real arrival: subpage.page === "album" ? subpage.arrival : 1

        width: parent.width
        visible: subpage.page !== "artist" && subpage.model.songs.count > 0
        model: subpage.model
        scroller: subpage.flickable
        // Fading in from 12 points below its place.
        opacity: arrival
        transform: Translate { y: 12 * (1 - songList.arrival) }
    }
}
