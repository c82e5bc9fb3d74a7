import QtQuick

// The soft edge of a scroll view: applied as its layer effect, it fades the content out towards the
// view's top edge over `depth` points, so content that scrolls under a pinned bar dissolves
// instead of running into the window's edge. While a bar that blurs the content lies over the top
// `cover` points, `covered` (0 to 1) takes the content there away in favour of the bar's blur.
ShaderEffect {
    property real depth: 0
    property real cover: 0
    property real covered: 0
    readonly property real band: height > 0 ? Math.min(depth / height, 1) : 0
    readonly property real coverLine: height > 0 ? Math.min(cover / height, 1) : 0
    readonly property real edge: height > 0 ? 1 / height : 0

    fragmentShader: "qrc:/OrvoOS/Kit/Pages/SoftTopEdge.frag.qsb"
}
