import QtQuick
import OrvoOS

// The desktop picture filling the screen, cropped to fill. Whenever the picture's identity changes
// the old one fades out while the new one fades in; resizing only rescales.
Item {
    id: root

    property alias fixedWallpaper: choice.fixedWallpaper
    property alias autoAppearance: choice.autoAppearance
    property alias isDark: choice.isDark
    property alias photoWallpaper: choice.photoWallpaper
    readonly property alias wallpaperIndex: choice.wallpaperIndex
    readonly property alias identity: choice.identity
    // The layer of the current picture (0 or 1). Until that picture is decoded the other layer
    // stays on screen, so the desktop never shows black: not while a photo loads, nor when it
    // cannot be shown at all.
    property int front: 0
    property bool completed: false
    // The picture each layer holds, as the choice names it; empty for none.
    property var held: ["", ""]

    // Pictures are decoded at the size they are shown, not at their full resolution.
    readonly property size decodeSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                               Math.ceil(height * Screen.devicePixelRatio))

    clip: true

    WallpaperChoice {
        id: choice
        onPictureChanged: root.present(source, identity)
    }

    function layerAt(index) {
        return index === 0 ? first : second
    }

    function hold(index, source, identity) {
        const held = root.held.slice()
        held[index] = identity
        root.held = held
        root.layerAt(index).source = source
    }

    function present(source, identity) {
        if (!root.completed)
            return
        // A fade under way ends where it was going: its picture is the one on screen.
        if (fade.running) {
            fade.stop()
            root.endFade()
        }
        const current = root.front
        const other = 1 - root.front
        if (identity === root.held[current])
            return
        if (root.layerAt(current).opacity === 1) {
            root.layerAt(other).opacity = 0
            root.hold(other, source, identity)
            root.front = other
        } else if (identity === root.held[other]) {
            // The picture still on screen is wanted again; the one on its way is dropped.
            root.hold(current, "", "")
            root.front = other
        } else {
            root.hold(current, source, identity)
        }
        root.fadeInWhenReady()
    }

    // The current picture fades in once it is decoded; one that cannot be decoded (it comes empty)
    // never shows.
    function fadeInWhenReady() {
        const incoming = root.layerAt(root.front)
        if (!root.completed || incoming.opacity !== 0 || incoming.status !== Image.Ready || incoming.implicitWidth === 0
                || fade.running)
            return
        fade.incoming = incoming
        fade.outgoing = root.layerAt(1 - root.front)
        fade.start()
    }

    function endFade() {
        root.layerAt(root.front).opacity = 1
        root.layerAt(1 - root.front).opacity = 0
        // The outgoing picture is no longer needed once it has faded out.
        root.hold(1 - root.front, "", "")
    }

    // The system picture first, without a fade; a photo fades in over it once it is decoded.
    Component.onCompleted: {
        root.hold(0, choice.systemSource, choice.systemIdentity)
        first.opacity = 1
        root.completed = true
        root.present(choice.source, choice.identity)
    }

    Image {
        id: first
        anchors.fill: parent
        sourceSize: root.decodeSize
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        opacity: 0
        onStatusChanged: root.fadeInWhenReady()
    }

    Image {
        id: second
        anchors.fill: parent
        sourceSize: root.decodeSize
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        opacity: 0
        onStatusChanged: root.fadeInWhenReady()
    }

    ParallelAnimation {
        id: fade
        property Item incoming
        property Item outgoing
        NumberAnimation { target: fade.incoming; property: "opacity"; to: 1; duration: 1600; easing.type: Easing.OutQuad }
        NumberAnimation { target: fade.outgoing; property: "opacity"; to: 0; duration: 1600; easing.type: Easing.OutQuad }
        onFinished: root.endFade()
    }
}
