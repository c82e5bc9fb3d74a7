import QtQuick
import OrvoOS

// A live blur of `source` (an item that lies behind this one in the same window, never one of its
// ancestors) in a rounded rectangle with a soft edge. Shows a plain fill where shaders are not
// available or transparency is reduced.
Item {
    id: root

    property Item source
    property real radius: 20
    property real corner: 22
    property real feather: 22
    property bool dark: false
    property bool reduceTransparency: false

    // Sampling at half resolution keeps the live capture cheap.
    readonly property real sampleScale: 0.5
    readonly property bool shaded: !reduceTransparency && source !== null
                                   && GraphicsInfo.api !== GraphicsInfo.Software
                                   && secondPass.status !== ShaderEffect.Error
    // The capture reaches beyond the item so that the edges blur over real content.
    readonly property real margin: Math.ceil(radius * 1.5)

    BackdropPlacement {
        id: placement
        item: root
        backdrop: root.source
    }

    Rectangle {
        objectName: "blurFallback"
        anchors.fill: parent
        anchors.margins: root.feather * 0.5
        visible: !root.shaded
        radius: root.corner
        antialiasing: true
        color: Materials.fill(Materials.UltraThin, root.dark)
    }

    Item {
        id: blur
        objectName: "blurShaded"
        anchors.fill: parent
        visible: root.shaded
        opacity: placement.revealed ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 100; easing.type: Easing.OutQuad }
        }

        readonly property real fullWidth: root.width + 2 * root.margin
        readonly property real fullHeight: root.height + 2 * root.margin
        readonly property size textureSize: Qt.size(Math.max(1, Math.ceil(fullWidth * root.sampleScale)),
                                                     Math.max(1, Math.ceil(fullHeight * root.sampleScale)))
        // Where the capture lies in the source, and the part of it that holds the source's content,
        // in texture coordinates and half a texel inside, so that no tap filters in the outside.
        readonly property rect captureRect: Qt.rect(placement.rect.x - root.margin, placement.rect.y - root.margin,
                                                    fullWidth, fullHeight)
        readonly property vector4d valid: root.source
            ? Qt.vector4d(edge(-captureRect.x / fullWidth, textureSize.width, 1),
                          edge(-captureRect.y / fullHeight, textureSize.height, 1),
                          edge((root.source.width - captureRect.x) / fullWidth, textureSize.width, -1),
                          edge((root.source.height - captureRect.y) / fullHeight, textureSize.height, -1))
            : Qt.vector4d(0, 0, 1, 1)

        function edge(fraction, texels, inward) {
            return Math.min(1, Math.max(0, fraction)) + inward * 0.5 / texels
        }

        // Taps spread so that 16 of them cover three standard deviations.
        readonly property real tapSpacing: Math.max(1, root.radius * root.sampleScale * 3 / 16)
        readonly property real sigmaInTaps: root.radius * root.sampleScale / tapSpacing

        ShaderEffectSource {
            id: capture
            visible: false
            sourceItem: root.shaded ? root.source : null
            sourceRect: blur.captureRect
            textureSize: blur.textureSize
            live: true
            smooth: true
        }

        ShaderEffect {
            id: firstPass
            width: blur.fullWidth
            height: blur.fullHeight
            visible: false
            property var source: capture
            property vector2d delta: Qt.vector2d(blur.tapSpacing / blur.textureSize.width, 0)
            property real sigma: blur.sigmaInTaps
            property size itemSize: Qt.size(width, height)
            property rect shape: Qt.rect(0, 0, width, height)
            property real corner: 0
            property real feather: 0
            property real masked: 0
            property vector4d valid: blur.valid
            fragmentShader: "qrc:/OrvoOS/Kit/Glass/backdropblur.frag.qsb"
        }

        ShaderEffectSource {
            id: firstPassTexture
            visible: false
            sourceItem: firstPass
            textureSize: blur.textureSize
            hideSource: true
            smooth: true
        }

        ShaderEffect {
            id: secondPass
            x: -root.margin
            y: -root.margin
            width: blur.fullWidth
            height: blur.fullHeight
            property var source: firstPassTexture
            property vector2d delta: Qt.vector2d(0, blur.tapSpacing / blur.textureSize.height)
            property real sigma: blur.sigmaInTaps
            property size itemSize: Qt.size(width, height)
            property rect shape: Qt.rect(root.margin, root.margin, root.width, root.height)
            property real corner: root.corner
            property real feather: root.feather
            property real masked: 1
            property vector4d valid: blur.valid
            fragmentShader: "qrc:/OrvoOS/Kit/Glass/backdropblur.frag.qsb"
        }
    }
}
