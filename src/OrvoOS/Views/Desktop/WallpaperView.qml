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
    // The layer showing the current picture (0 or 1); the other one holds the outgoing picture.
    property int front: 0
    property bool completed: false
    // The identity on screen; a new picture number under a photo changes nothing visible.
    property string shownIdentity

    // Pictures are decoded at the size they are shown, not at their full resolution.
    readonly property size decodeSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                               Math.ceil(height * Screen.devicePixelRatio))

    clip: true

    WallpaperChoice {
        id: choice
        onPictureChanged: root.present(source, identity)
    }

    function present(source, identity) {
        // Until the view is complete its first picture is shown directly, without a fade.
        if (!root.completed || identity === root.shownIdentity)
            return
        root.shownIdentity = identity
        const incoming = root.front === 0 ? second : first
        const outgoing = root.front === 0 ? first : second
        fade.stop()
        incoming.source = source
        incoming.opacity = 0
        outgoing.opacity = 1
        root.front = 1 - root.front
        fade.incoming = incoming
        fade.outgoing = outgoing
        // Start once the new picture is decoded, so the fade never passes through black.
        if (incoming.status !== Image.Loading)
            fade.start()
    }

    Component.onCompleted: {
        first.source = choice.source
        first.opacity = 1
        root.shownIdentity = choice.identity
        root.completed = true
    }

    Image {
        id: first
        anchors.fill: parent
        sourceSize: root.decodeSize
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        opacity: 0
        onStatusChanged: if (status !== Image.Loading && fade.incoming === first && !fade.running && opacity === 0) fade.start()
    }

    Image {
        id: second
        anchors.fill: parent
        sourceSize: root.decodeSize
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        opacity: 0
        onStatusChanged: if (status !== Image.Loading && fade.incoming === second && !fade.running && opacity === 0) fade.start()
    }

    ParallelAnimation {
        id: fade
        property Item incoming
        property Item outgoing
        NumberAnimation { target: fade.incoming; property: "opacity"; to: 1; duration: 1600; easing.type: Easing.OutQuad }
        NumberAnimation { target: fade.outgoing; property: "opacity"; to: 0; duration: 1600; easing.type: Easing.OutQuad }
        // The outgoing picture is no longer needed once it has faded out.
        onFinished: fade.outgoing.source = ""
    }
}
