import QtQuick
import QtQuick.Window
import OrvoOS

// An artist's round picture: the artist's photo once one was found, else the cover of one of the
// artist's songs, else the microphone on a faint disc.
Item {
    id: picture

    // The photo's file path, or empty while there is none.
    property string photo
    // A song map with id and artwork, or null when no song of the artist has a picture.
    property var cover: null
    property real size: 38

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !picture.photo && !picture.cover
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
        active: !picture.photo && !!picture.cover
        sourceComponent: Artwork {
            track: picture.cover
            radius: picture.size / 2
        }
    }

    Loader {
        anchors.fill: parent
        active: !!picture.photo
        sourceComponent: Image {
            id: portrait

            objectName: "artistPhoto"
            source: Assets.imageUrl("Images", picture.photo)
            sourceSize: Qt.size(Math.ceil(picture.size * Screen.devicePixelRatio),
                                Math.ceil(picture.size * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            smooth: true
            // The software renderer runs no shaders: there the photo stays square.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: Mask {
                maskSource: Rectangle {
                    width: portrait.width
                    height: portrait.height
                    radius: width / 2
                }
            }
        }
    }
}
