import QtQuick
import OrvoOS

// Now Playing's lyrics column: the synchronised lyrics when the store holds the song's lines,
// waiting dots while the song is being looked up, else the offer to import a lyrics file. The
// dots and the offer stand on the line 35 % down the column, where the current lyric would be.
// The three cross-fade as the lyrics come and go and the lookup starts and ends.
Item {
    id: lyrics

    property QtObject player
    property NowPlayingModel nowPlaying
    property LyricsStore store
    property string trackId
    signal importPressed()

    readonly property bool hasLines: store !== null && store.lineCount > 0 && store.trackID === trackId
    readonly property bool waiting: !hasLines && nowPlaying !== null && nowPlaying.lookingUp
    readonly property var budget: lyrics.WindowEnvironment.renderBudget
    // A hidden window switches at once.
    readonly property bool still: budget !== undefined && budget.fps === 0

    component Fade: Behavior {
        enabled: !lyrics.still
        NumberAnimation { duration: Motion.duration(0.35, 1); easing: Motion.easing(0.35, 1) }
    }

    Loader {
        anchors.fill: parent
        opacity: lyrics.hasLines ? 1 : 0
        // The lyrics stay while they fade out.
        active: lyrics.hasLines || opacity > 0
        Fade on opacity {}
        sourceComponent: LyricsView {
            objectName: "nowPlayingLyricsView"
            store: lyrics.store
            player: lyrics.player
            writers: lyrics.player && lyrics.player.current && lyrics.player.current.writers ? lyrics.player.current.writers : []
            translator: lyrics.nowPlaying ? lyrics.nowPlaying.translator : null
            showTranslation: lyrics.nowPlaying !== null && lyrics.nowPlaying.showTranslation
        }
    }

    WaitingDots {
        objectName: "nowPlayingWaitingDots"
        y: NowPlayingLayout.lyricsLineTop(lyrics.height, 12)
        opacity: lyrics.waiting ? 1 : 0
        visible: opacity > 0
        diameter: 12
        Fade on opacity {}
    }

    Column {
        objectName: "noLyrics"
        y: NowPlayingLayout.lyricsLineTop(lyrics.height, 40)
        width: parent.width
        spacing: 10
        opacity: !lyrics.hasLines && !lyrics.waiting ? 1 : 0
        visible: opacity > 0
        Fade on opacity {}

        Symbol {
            name: "quote.bubble"
            size: 30
            weight: Font.Light
            color: PaneStyle.secondaryColor(true)
        }
        Text {
            width: parent.width
            text: Localization.L("Lyrics aren't available for this song.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.Bold
            color: "white"
        }
        Text {
            width: parent.width
            text: Localization.L("Import a .lrc, .ttml or .txt file to see lyrics here.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(true)
        }
        PillButton {
            objectName: "importLyricsButton"
            title: "Import Lyrics…"
            onClicked: lyrics.importPressed()
        }
    }
}
