import QtQuick

// The soft edge of a scroll view: applied as its layer effect, it fades the content out towards the
// view's top edge over `depth` points, so content that scrolls under a pinned bar dissolves
// instead of running into the window's edge.
ShaderEffect {
    property real depth: 0
    readonly property real band: height > 0 ? Math.min(depth / height, 1) : 0

    fragmentShader: "qrc:/OrvoOS/Kit/Pages/SoftTopEdge.frag.qsb"
}
