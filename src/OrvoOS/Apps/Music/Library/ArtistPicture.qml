import QtQuick
import OrvoOS

// An artist's round picture: the cover of one of the artist's songs, else the microphone on a
// faint disc.
Item {
    id: picture

    // A song map with id and artwork, or null when no song of the artist has a picture.
    property var cover: null
    property real size: 38

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !picture.cover
        color: PaneStyle.primaryColor(KitAppearance.dark, 0.08)

        Symbol {
            anchors.centerIn: parent
            name: "music.mic"
            size: picture.size * 0.4
            weight: Font.Light
            color: PaneStyle.secondaryColor(KitAppearance.dark)
        }
    }

    Loader {
        anchors.fill: parent
        active: !!picture.cover
        sourceComponent: Artwork {
            track: picture.cover
            radius: picture.size / 2
        }
    }
}
