import QtQuick
import OrvoOS

// One line of text in the width it is given. A text that does not fit scrolls back and forth,
// paced by the window's render budget (it stands still at a budget of 0); with Reduce Motion on it
// is truncated at the tail instead. A new text starts again from its beginning.
Item {
    id: title

    property string text
    property real size: 13
    property int weight: Font.Normal
    property color color: PaneStyle.primaryColor(KitAppearance.dark, 1)
    // Text.Raised with a styleColor draws a shadow 1 px below the glyphs.
    property int style: Text.Normal
    property color styleColor: "transparent"
    // The accessibility Reduce Motion flag of the surroundings, beside the system's own setting.
    property bool accessibilityReduceMotion: false

    readonly property real textWidth: Math.ceil(metrics.advanceWidth)
    readonly property real overflow: Math.max(0, textWidth - width)
    readonly property bool scrolling: Marquee.scrolls(overflow, accessibilityReduceMotion || KitAppearance.reduceMotion)
    readonly property bool rightToLeft: LayoutMirroring.enabled
    property real started: Marquee.now()
    property real offset: 0

    function update() {
        offset = scrolling ? Marquee.offset(Marquee.now() - started, overflow, rightToLeft) : 0
    }

    implicitHeight: Math.ceil(fontMetrics.height)
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // A new title rests at its start; a new width keeps the phase.
    onTextChanged: {
        started = Marquee.now()
        update()
    }
    onScrollingChanged: update()

    FrameTicker {
        objectName: "scrollingTitleTicker"
        budget: title.WindowEnvironment.renderBudget
        maximum: 30
        pausedByCaller: !title.scrolling || !title.visible
        onTick: title.update()
    }

    TextMetrics {
        id: metrics
        font: label.font
        text: title.text
    }

    FontMetrics {
        id: fontMetrics
        font: label.font
    }

    Text {
        id: label

        objectName: "scrollingTitleText"
        // Scrolling text keeps its whole width; a static one is cut at the tail.
        width: title.scrolling ? title.textWidth : title.width
        height: title.height
        x: title.scrolling ? (title.rightToLeft ? title.width - title.textWidth : 0) + title.offset : 0
        text: title.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: title.scrolling ? Text.ElideNone : Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font.pointSize: title.size * 0.75
        font.weight: title.weight
        color: title.color
        style: title.style
        styleColor: title.styleColor
    }
}
