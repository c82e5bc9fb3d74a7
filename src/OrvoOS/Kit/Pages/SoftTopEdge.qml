import QtQuick

// The soft edge of a scroll view: laid over the view's top band, which the view itself leaves
// undrawn, it draws that band of `content` again, faded out towards the top over `depth` points, so
// content that scrolls under a pinned bar dissolves instead of running into the window's edge.
// While a bar that blurs the content lies over the top `cover` points, `covered` (0 to 1) takes the
// content there away in favour of the bar's blur. Only the band passes through a texture, so a
// scrolling frame costs the band's height, not the page's.
ShaderEffect {
    id: softEdge

    property Item content
    // The band's rectangle in `content`'s coordinates.
    property rect contentRect
    property real depth: 0
    property real cover: 0
    property real covered: 0
    readonly property real band: height > 0 ? Math.min(depth / height, 1) : 0
    readonly property real coverLine: height > 0 ? Math.min(cover / height, 1) : 0
    readonly property real edge: height > 0 ? 1 / height : 0
    property var source: capture

    fragmentShader: "qrc:/OrvoOS/Kit/Pages/SoftTopEdge.frag.qsb"

    ShaderEffectSource {
        id: capture

        visible: false
        sourceItem: softEdge.visible ? softEdge.content : null
        sourceRect: softEdge.contentRect
    }
}
