import QtQuick
import OrvoOS

// An app's icon drawn size × size. A container that tilts its icons sets iconParallax: width turns
// the icon about its vertical axis, height about its horizontal axis, 1 meaning 8 degrees.
Item {
    id: root

    property string app
    property real size: 64
    property size iconParallax: Qt.size(0, 0)
    readonly property bool tilted: iconParallax.width !== 0 || iconParallax.height !== 0

    // Kept out of the transform list while the icon is flat, so a flat icon carries no transform.
    property Rotation turnVertical: Rotation {
        origin.x: root.size / 2
        origin.y: root.size / 2
        axis { x: 0; y: 1; z: 0 }
        angle: root.iconParallax.width * 8
    }
    property Rotation turnHorizontal: Rotation {
        origin.x: root.size / 2
        origin.y: root.size / 2
        axis { x: 1; y: 0; z: 0 }
        angle: -root.iconParallax.height * 8
    }
    property Translate shift: Translate {
        x: root.size * root.iconParallax.width * 0.03
        y: root.size * root.iconParallax.height * 0.04
    }

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    // The picture is decoded off the main thread, at the first of a few sizes that covers the
    // icon's side with room for its hop: a side that animates decodes again only when it passes one.
    readonly property int pictureSide: {
        const needed = root.size * Screen.devicePixelRatio * 1.25
        let side = 64
        while (side < needed && side < 512)
            side *= 2
        return side
    }

    Image {
        id: picture
        anchors.fill: parent
        source: AppIcons.iconSource(root.app)
        sourceSize: Qt.size(root.pictureSide, root.pictureSide)
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        transform: root.tilted ? [root.turnVertical, root.turnHorizontal, root.shift] : []
    }
}
