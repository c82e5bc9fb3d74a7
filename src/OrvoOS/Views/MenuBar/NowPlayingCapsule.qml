import QtQuick
import OrvoOS

// The menu bar's sign of a loaded song: a small black capsule with the song's cover and level
// bars in the cover's tint.
Item {
    id: capsule

    readonly property var track: MusicPlayer.current
    readonly property string key: track.artwork ? track.artwork : "album-placeholder"

    width: 100
    height: 21.5

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "black"
    }

    RoundedCover {
        objectName: "capsuleCover"
        x: 3
        anchors.verticalCenter: parent.verticalCenter
        width: 15.5
        height: 15.5
        radius: 4
        artwork: capsule.key
    }

    MusicBars {
        objectName: "capsuleBars"
        anchors.right: parent.right
        anchors.rightMargin: 9
        anchors.verticalCenter: parent.verticalCenter
        // Read again whenever a tint arrives.
        color: ArtworkTint.revision >= 0 ? ArtworkTint.tint(capsule.key) : "white"
        playing: MusicPlayer.isPlaying
        loudness: () => MusicLevels.loudness()
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 0.4
        radius: 5.6
        color: "transparent"
        border.width: 0.8
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
}
