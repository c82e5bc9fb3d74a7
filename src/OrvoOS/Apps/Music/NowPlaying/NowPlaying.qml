import QtQuick
import OrvoOS

// Music's full-window player for the shown song (the loaded one, else the library's first): the
// moving album background, the controls column, and beside it the lyrics or Up Next, with the
// capsule of switches at the top right and the song details over everything. Drawn dark whatever
// the appearance, except the capsule. Without any song it asks for music.
Item {
    id: page

    objectName: "nowPlaying"

    property QtObject player: MusicPlayer
    property NowPlayingModel nowPlaying: NowPlayingModel
    property LyricsStore store: nowPlaying.lyrics
    property QtObject home: MusicHomeState

    readonly property var track: home.featured
    readonly property bool hasTrack: home.hasFeatured
    // Page-local: they start over when the page is made again.
    property bool showQueue: false
    property bool showInfo: false
    // False while the page slides in.
    property bool arrived: true

    readonly property bool lyricsShown: nowPlaying.showLyrics && !showQueue
    readonly property bool sideShown: nowPlaying.showLyrics || showQueue
    readonly property var placement: NowPlayingLayout.placement(width, height, sideShown)
    readonly property real artwork: placement.artwork
    readonly property real sideWidth: placement.sideWidth

    function importLyrics() {
        nowPlaying.importLyrics(FolderPickerCenter)
    }

    clip: true

    Binding {
        target: page.nowPlaying
        property: "active"
        value: page.visible && page.hasTrack
    }
    Component.onDestruction: nowPlaying.active = false

    Connections {
        target: page.nowPlaying
        function onSongInfoOpened() { page.showInfo = true }
    }

    // Under the player its opaque background draws instead.
    Rectangle {
        anchors.fill: parent
        visible: !playerView.visible
        color: "black"
    }

    Item {
        id: playerView

        objectName: "nowPlayingPlayer"
        anchors.fill: parent
        visible: page.hasTrack

        AMLLBackground {
            objectName: "nowPlayingBackground"
            anchors.fill: parent
            artwork: page.track.artwork || "album-placeholder"
            playing: page.player.isPlaying
            music: page.nowPlaying.backgroundMusic
            shown: page.visible && page.hasTrack
            live: page.arrived
            light: false
        }

        NowPlayingControls {
            id: controls

            objectName: "nowPlayingControls"
            visible: !page.placement.narrow
            x: page.sideShown ? 40 : (page.width - page.artwork) / 2
            y: (page.height - height) / 2
            artwork: page.artwork
            player: page.player
            nowPlaying: page.nowPlaying
            track: page.track

            Behavior on x {
                NumberAnimation { duration: Motion.duration(0.5, 1); easing: Motion.easing(0.5, 1) }
            }
        }

        Item {
            id: lyricsSide

            property real enter: page.lyricsShown ? 1 : 0
            x: page.width - 40 - page.sideWidth + 51 * (1 - enter)
            y: 47.5
            width: page.sideWidth
            height: page.height - 95
            opacity: enter
            visible: enter > 0

            Behavior on enter {
                NumberAnimation { duration: Motion.duration(0.5, 1); easing: Motion.easing(0.5, 1) }
            }

            NowPlayingLyrics {
                objectName: "nowPlayingLyrics"
                anchors.fill: parent
                player: page.player
                nowPlaying: page.nowPlaying
                store: page.store
                trackId: page.track.id || ""
                onImportPressed: page.importLyrics()
            }
        }

        Item {
            id: queueSide

            property real enter: page.showQueue ? 1 : 0
            x: page.width - 40 - page.sideWidth + 51 * (1 - enter)
            y: 70
            width: page.sideWidth
            height: page.height - 117.5
            opacity: enter
            visible: enter > 0

            Behavior on enter {
                NumberAnimation { duration: Motion.duration(0.4, 1); easing: Motion.easing(0.4, 1) }
            }

            Loader {
                anchors.fill: parent
                active: queueSide.visible
                sourceComponent: QueuePanel {
                    objectName: "upNextPanel"
                    player: page.player
                }
            }
        }

        PlayerCapsule {
            objectName: "nowPlayingCapsule"
            x: page.width - width - 13.5
            y: 10
            nowPlaying: page.nowPlaying
            store: page.store
            showQueue: page.showQueue
            onLyricsPressed: {
                page.showQueue = false
                page.nowPlaying.showLyrics = !page.nowPlaying.showLyrics
            }
            onQueuePressed: page.showQueue = !page.showQueue
        }
    }

    Column {
        objectName: "nowPlayingEmpty"
        anchors.centerIn: parent
        visible: !page.hasTrack
        spacing: 10

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "music.note"
            size: 40
            weight: Font.Light
            color: PaneStyle.secondaryColor(true)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L("Not Playing")
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L("Add songs from your computer to start listening.")
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(true)
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: addButton.width
            height: addButton.height + 4
            PillButton {
                id: addButton
                objectName: "nowPlayingAddMusic"
                y: 4
                prominent: true
                title: "Add Music…"
                onClicked: MusicAdding.addMusic(FolderPickerCenter)
            }
        }
    }

    Item {
        id: info

        property real shownAmount: page.showInfo ? 1 : 0
        anchors.fill: parent
        visible: shownAmount > 0
        opacity: shownAmount
        scale: 0.96 + 0.04 * shownAmount

        Behavior on shownAmount {
            NumberAnimation { duration: Motion.duration(0.25, 1); easing: Motion.easing(0.25, 1) }
        }

        Loader {
            anchors.fill: parent
            active: info.visible
            sourceComponent: SongInfoPanel {
                objectName: "nowPlayingSongInfo"
                track: page.track
                onClose: page.showInfo = false
            }
        }
    }

    BackButton {
        objectName: "nowPlayingBack"
        x: 74
        y: 10
        title: SystemState.pages.musicReturnPage === "home" ? "Home" : "Library"
        tint: "white"
        onClicked: SystemState.pages.musicPage = SystemState.pages.musicReturnPage

        NoWindowDrag {
            anchors.fill: parent
        }
    }
}
