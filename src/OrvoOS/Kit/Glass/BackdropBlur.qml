import QtQuick
import OrvoOS

// A live blur of `source` (an item that lies behind this one in the same window, never one of its
// ancestors) in a rounded rectangle with a soft edge. Shows a plain fill where shaders are not
// available or transparency is reduced.
//
// The blur is drawn into textures that are redrawn only when what lies behind the item changes or
// the item moves; a frame that changes neither (a still screen, something drawn over the blur, or
// motion elsewhere in the source) only cuts the cached blur to its shape.
Item {
    id: root

    property Item source
    property real radius: 20
    property real corner: 22
    property real feather: 22
    property bool dark: false
    property bool reduceTransparency: false
    // The share of the item's resolution the backdrop is sampled at; lower is cheaper and softer.
    property real sampleScale: 0.5
    // Whether the blur stays hidden until its placement settles; a blur that never moves shows from
    // its first frame.
    property bool waitsToSettle: true

    readonly property bool shaded: !reduceTransparency && source !== null
                                   && GraphicsInfo.api !== GraphicsInfo.Software
                                   && shape.status !== ShaderEffect.Error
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
        opacity: placement.revealed || !root.waitsToSettle ? 1 : 0
        Behavior on opacity {
            enabled: root.waitsToSettle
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
        // Taps one texel apart are read in pairs, half the texture reads for the same blur.
        readonly property bool paired: tapSpacing === 1
        // The 16 taps either side of the middle one in pairs: where between its two taps each pair
        // is fetched and their summed weight, all weights normalised together.
        readonly property var pairs: {
            const s = Math.max(sigmaInTaps, 0.001)
            const weight = [1]
            let total = 1
            for (let i = 1; i <= 16; ++i) {
                weight.push(Math.exp(-0.5 * i * i / (s * s)))
                total += 2 * weight[i]
            }
            const offsets = []
            const weights = []
            for (let a = 1; a <= 15; a += 2) {
                const both = weight[a] + weight[a + 1]
                offsets.push(both > 0 ? (a * weight[a] + (a + 1) * weight[a + 1]) / both : a)
                weights.push(both / total)
            }
            return {
                centre: 1 / total,
                nearOffsets: Qt.vector4d(offsets[0], offsets[1], offsets[2], offsets[3]),
                farOffsets: Qt.vector4d(offsets[4], offsets[5], offsets[6], offsets[7]),
                nearWeights: Qt.vector4d(weights[0], weights[1], weights[2], weights[3]),
                farWeights: Qt.vector4d(weights[4], weights[5], weights[6], weights[7])
            }
        }

        ShaderEffectSource {
            id: capture
            objectName: "blurCapture"
            visible: false
            sourceItem: root.shaded ? root.source : null
            sourceRect: blur.captureRect
            textureSize: blur.textureSize
            smooth: true
            live: false
        }
        BackdropChanges {
            source: capture.sourceItem
            capture: capture
            area: blur.captureRect
        }

        component Pass: ShaderEffect {
            width: blur.fullWidth
            height: blur.fullHeight
            visible: false
            property real sigma: blur.sigmaInTaps
            property vector4d valid: blur.valid
            property real centre: blur.pairs.centre
            property vector4d nearOffsets: blur.pairs.nearOffsets
            property vector4d farOffsets: blur.pairs.farOffsets
            property vector4d nearWeights: blur.pairs.nearWeights
            property vector4d farWeights: blur.pairs.farWeights
            fragmentShader: blur.paired ? "qrc:/OrvoOS/Kit/Glass/backdropblurpairs.frag.qsb"
                                        : "qrc:/OrvoOS/Kit/Glass/backdropblur.frag.qsb"
        }

        component PassTexture: ShaderEffectSource {
            visible: false
            textureSize: blur.textureSize
            hideSource: true
            smooth: true
        }

        Pass {
            id: across
            property var source: capture
            property vector2d delta: Qt.vector2d(blur.tapSpacing / blur.textureSize.width, 0)
        }
        PassTexture {
            id: acrossTexture
            sourceItem: across
        }
        Pass {
            id: down
            property var source: acrossTexture
            property vector2d delta: Qt.vector2d(0, blur.tapSpacing / blur.textureSize.height)
        }
        // The last pass blurs only the part the shape reads, widened to whole texels so that each
        // texel keeps the value it has in the whole texture.
        readonly property real texelWidth: fullWidth / textureSize.width
        readonly property real texelHeight: fullHeight / textureSize.height
        readonly property rect readRect: {
            const inset = root.margin - shape.spill
            const left = Math.floor(inset / texelWidth)
            const top = Math.floor(inset / texelHeight)
            const right = Math.min(textureSize.width, Math.ceil((inset + shape.width) / texelWidth))
            const bottom = Math.min(textureSize.height, Math.ceil((inset + shape.height) / texelHeight))
            return Qt.rect(left * texelWidth, top * texelHeight, Math.max(1, right - left) * texelWidth,
                           Math.max(1, bottom - top) * texelHeight)
        }

        PassTexture {
            id: blurred
            sourceItem: down
            sourceRect: blur.readRect
            textureSize: Qt.size(Math.round(blur.readRect.width / blur.texelWidth),
                                 Math.round(blur.readRect.height / blur.texelHeight))
        }

        // The one pass every frame draws: the cached blur, cut to the rounded shape. A feather fades
        // across the shape's edge, so half of it reaches past the item.
        ShaderEffect {
            id: shape
            readonly property real spill: Math.min(root.feather * 0.5, root.margin)
            x: -spill
            y: -spill
            width: root.width + 2 * spill
            height: root.height + 2 * spill
            property var source: blurred
            // This item's part of the texture.
            property vector4d region: Qt.vector4d((root.margin - spill - blur.readRect.x) / blur.readRect.width,
                                                  (root.margin - spill - blur.readRect.y) / blur.readRect.height,
                                                  width / blur.readRect.width, height / blur.readRect.height)
            property size itemSize: Qt.size(width, height)
            property rect shape: Qt.rect(spill, spill, root.width, root.height)
            property real corner: root.corner
            property real feather: root.feather
            fragmentShader: "qrc:/OrvoOS/Kit/Glass/backdropshape.frag.qsb"
        }
    }
}
