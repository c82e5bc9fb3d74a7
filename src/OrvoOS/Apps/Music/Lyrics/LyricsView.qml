import QtQuick
import OrvoOS

// The lyrics column: the lyrics of the store's song, following the playback line by line, or as
// plain text when their times were only estimated. A wheel or a drag pushes the lyrics away; 3 s
// after the last touch they return to the song. A click on a line seeks to it. The lyrics always
// sit on the player's dark background, so they draw in the dark appearance's colours.
//
// `player` has the face LyricsViewState describes; `translator` answers machine translations.
Item {
    id: view

    property LyricsStore store
    property QtObject player
    property LyricsTranslator translator
    // The current song's writers, for the footer.
    property var writers: []
    property bool showTranslation: false

    property renderBudget unlimitedBudget
    readonly property var budget: WindowEnvironment.renderBudget !== undefined ? WindowEnvironment.renderBudget
                                                                               : unlimitedBudget
    readonly property bool hiddenByBudget: budget.fps !== undefined && budget.fps === 0
    readonly property bool untimed: store !== null && store.estimated && !store.syncing

    LyricsViewState {
        id: lyricsState
        objectName: "lyricsState"
        store: view.store
        player: view.player
        clock: Clock
        running: view.visible && !view.hiddenByBudget && !view.untimed
        reduceMotion: KitAppearance.reduceMotion
    }

    LyricsTranslation {
        enabled: view.showTranslation && view.visible
        store: view.store
        translator: view.translator
        interfaceCode: Localization.code
    }

    Loader {
        anchors.fill: parent
        active: view.untimed
        sourceComponent: UntimedLyrics {
            lines: view.store ? view.store.lineTexts : []
            writers: view.writers
        }
    }

    SyncedLyrics {
        anchors.fill: parent
        visible: !view.untimed
        lyricsState: lyricsState
        store: view.store
        player: view.player
        writers: view.writers
        showTranslation: view.showTranslation
        budget: view.budget
    }
}
