import QtQuick
import OrvoOS

// The capsule at Now Playing's top right, in the system's appearance: lyrics, Up Next and
// translation switches, and the system volume, which is the player's.
Item {
    id: capsule

    property NowPlayingModel nowPlaying
    property LyricsStore store
    property bool showQueue: false
    signal lyricsPressed()
    signal queuePressed()

    readonly property bool dark: KitAppearance.dark
    readonly property bool hasLines: store !== null && store.lineCount > 0
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property real volume: SystemState.preferences.volume

    component CapsuleButton: PressableStyle {
        id: capsuleButton
        property string symbol
        property bool lit: false
        property string help
        width: 18
        height: 27
        Accessible.name: help
        Symbol {
            anchors.centerIn: parent
            name: capsuleButton.symbol
            size: 12
            weight: Font.Medium
            color: capsuleButton.lit ? capsule.primary : capsule.secondary
        }
        OrvoToolTip {
            shown: capsuleButton.hovering
            text: capsuleButton.help
        }
    }

    width: row.width + 24
    height: 27

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: capsule.dark ? Qt.rgba(0.12, 0.12, 0.12, 0.62) : Qt.rgba(1, 1, 1, 0.62)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }

    Row {
        id: row

        x: 12
        height: parent.height
        spacing: 8.5

        CapsuleButton {
            objectName: "lyricsButton"
            symbol: capsule.nowPlaying !== null && capsule.nowPlaying.showLyrics ? "quote.bubble.fill" : "quote.bubble"
            lit: capsule.nowPlaying !== null && capsule.nowPlaying.showLyrics && capsule.hasLines
            help: capsule.hasLines ? Localization.L("Lyrics")
                                   : Localization.L("No lyrics for this song yet: import a .lrc, .ttml or .txt file")
            onClicked: capsule.lyricsPressed()
        }
        CapsuleButton {
            objectName: "upNextButton"
            symbol: "list.bullet"
            lit: capsule.showQueue
            help: Localization.L("Up Next")
            onClicked: capsule.queuePressed()
        }
        CapsuleButton {
            objectName: "translationButton"
            visible: capsule.nowPlaying !== null && capsule.nowPlaying.showLyrics && capsule.store !== null && capsule.store.canTranslate
            symbol: "translate"
            lit: capsule.nowPlaying !== null && capsule.nowPlaying.showTranslation
            help: Localization.L("Translation")
            onClicked: capsule.nowPlaying.showTranslation = !capsule.nowPlaying.showTranslation
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 13.5
            color: PaneStyle.primaryColor(capsule.dark, 0.2)
        }
        GlassSlider {
            objectName: "volumeSlider"
            anchors.verticalCenter: parent.verticalCenter
            width: 102
            value: capsule.volume
            onMoved: value => SystemState.preferences.volume = value
        }
        Item {
            width: 17
            height: parent.height
            Symbol {
                objectName: "volumeSymbol"
                anchors.centerIn: parent
                name: capsule.volume === 0 ? "speaker.slash.fill" : "speaker.wave.3.fill"
                size: 10
                color: capsule.secondary
            }
        }
    }
}
