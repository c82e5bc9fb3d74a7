import QtQuick
import OrvoOS

// The playing song's progress as a bare rail, shown only while a song with a known length is
// loaded. Each song gets a scrubber of its own, so a drag never carries over to the next one.
// `player` has the face described in MusicPlaybackScrubber.
Item {
    id: progress

    property QtObject player
    property real trackHeight: 4

    readonly property bool shows: player !== null && player.hasTrack && player.duration > 0

    implicitWidth: 200
    implicitHeight: shows ? 12 : 0

    Repeater {
        // One entry per loaded song: a new id makes a new scrubber.
        model: progress.shows ? [progress.player.currentTrackId] : []

        MusicPlaybackScrubber {
            width: progress.width
            height: progress.height
            player: progress.player
            showsTimes: false
            compact: false
            untimedTrackHeight: progress.trackHeight
        }
    }
}
