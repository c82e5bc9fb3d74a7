import QtQuick
import QtQuick.Window
import OrvoOS

// A song's square cover, filling the square it is given and cut to `radius`; the placeholder
// cover without a song. The cover decodes at the size drawn, off the main thread. Coming on screen
// with a song asks the registered player for that song's details.
Item {
    id: artwork

    // A song map (id, artwork, …) or null.
    property var track: null
    property real radius: 0
    readonly property string imageName: track && track.artwork ? track.artwork : "album-placeholder"
    readonly property string trackId: track && track.id ? track.id : ""
    // Cut by the shader below; the software renderer runs no shaders and shows square corners.
    readonly property bool cut: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software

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
        visible: !artwork.cut
        source: Assets.imageUrl("Images", artwork.imageName)
        sourceSize: Qt.size(Math.ceil(artwork.width * Screen.devicePixelRatio),
                            Math.ceil(artwork.height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }

    ShaderEffect {
        anchors.fill: parent
        visible: artwork.cut && cover.status === Image.Ready
        property Item source: cover
        readonly property real radius: artwork.radius
        readonly property size itemSize: Qt.size(width, height)
        // The picture arrives fitted within the size asked; the middle of it fills the square.
        readonly property real pictureAspect: cover.implicitHeight > 0 ? cover.implicitWidth / cover.implicitHeight : 1
        readonly property real itemAspect: height > 0 ? width / height : 1
        readonly property size crop: pictureAspect > itemAspect ? Qt.size(itemAspect / pictureAspect, 1)
                                                                : Qt.size(1, pictureAspect / itemAspect)
        fragmentShader: "qrc:/OrvoOS/Apps/Music/Artwork/roundedcover.frag.qsb"
    }
}
