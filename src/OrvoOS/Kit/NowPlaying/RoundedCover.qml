import QtQuick
import OrvoOS

// A song's cover filling a square, cut to a rounded rectangle. `artwork` is the song's artwork key;
// empty shows the placeholder cover. Decoded and cut at twice the size shown, off the main thread.
Item {
    id: root

    property string artwork
    property real radius: 4

    Image {
        id: cover
        objectName: "coverImage"
        anchors.fill: parent
        source: Assets.roundedImageUrl("Images", root.artwork !== "" ? root.artwork : "album-placeholder",
                                       Math.round(root.radius * 2))
        sourceSize: Qt.size(Math.ceil(root.width * 2), Math.ceil(root.height * 2))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
