import QtQuick
import QtQuick.Window
import OrvoOS

// A song's square cover, filling the square it is given and cut to `radius`; the placeholder
// cover without a song. The cover decodes at the size drawn, and is cut, off the main thread: a
// plain image, which draws in one batch with the other covers of a grid. Coming on screen
// with a song asks the registered player for that song's details.
Item {
    id: artwork

    // A song map (id, artwork, …) or null.
    property var track: null
    property real radius: 0
    readonly property string imageName: track && track.artwork ? track.artwork : "album-placeholder"
    readonly property string trackId: track && track.id ? track.id : ""

    implicitWidth: 100
    implicitHeight: 100

    function askForDetails() {
        if (trackId !== "")
            ArtworkDetails.shown(trackId)
    }

    onTrackIdChanged: askForDetails()
    Component.onCompleted: askForDetails()

    Image {
        id: cover

        objectName: "artworkImage"
        anchors.fill: parent
        readonly property int pixelRadius: Math.round(artwork.radius * Screen.devicePixelRatio)
        source: pixelRadius > 0 ? Assets.roundedImageUrl("Images", artwork.imageName, pixelRadius)
                                : Assets.imageUrl("Images", artwork.imageName)
        sourceSize: Qt.size(Math.ceil(artwork.width * Screen.devicePixelRatio),
                            Math.ceil(artwork.height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
