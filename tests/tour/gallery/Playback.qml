import QtQuick
import OrvoOS

GalleryGroup {
    id: group

    title: "Playback"

    // Fixed stand-ins for the music player: a paused song 1:23 into 3:35, and nothing loaded.
    property QtObject song: QtObject {
        property real duration: 215
        property real currentTime: 83
        property bool isPlaying: false
        property int seekRevision: 0
        property bool hasTrack: true
        property string currentTrackId: "gallery-song"
        function seek(seconds) {}
    }
    property QtObject nothing: QtObject {
        property real duration: 0
        property real currentTime: 0
        property bool isPlaying: false
        property int seekRevision: 0
        property bool hasTrack: false
        property string currentTrackId: ""
        function seek(seconds) {}
    }

    GallerySample {
        title: "Scrubber with times"
        variants: ["normal"]

        MusicPlaybackScrubber { width: 280; player: group.song }
    }

    GallerySample {
        title: "Compact scrubber with times"
        variants: ["normal"]

        MusicPlaybackScrubber { width: 220; compact: true; player: group.song }
    }

    GallerySample {
        title: "Scrubber without a song"
        variants: ["normal"]

        MusicPlaybackScrubber { width: 280; player: group.nothing }
    }

    GallerySample {
        title: "Playback progress"
        variants: ["normal"]

        MusicPlaybackProgress { width: 280; trackHeight: 4; player: group.song }
    }
}
