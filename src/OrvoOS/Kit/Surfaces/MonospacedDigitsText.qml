import QtQuick

// One line of text whose digits each take the width of the widest digit, so that a changing
// number neither jitters nor resizes its neighbours. (The system font's own digits are
// proportional, and Qt 6.4 cannot switch on a font's tabular figures.)
Row {
    id: root

    property string text
    property font font
    property color color
    // As Text's: Text.Raised with a styleColor draws a shadow 1 px below the glyphs.
    property int style: Text.Normal
    property color styleColor: "transparent"

    // Times and counts read left to right in every layout direction.
    LayoutMirroring.enabled: false

    readonly property real digitWidth: {
        let widest = 0
        for (let d = 0; d <= 9; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)))
        return widest
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FontMetrics {
        id: metrics
        font: root.font
    }

    // One cell per character; cells are only made again when the length changes.
    Repeater {
        model: root.text.length

        Text {
            required property int index
            readonly property string character: root.text.charAt(index)

            // Any other character keeps its own width; binding it to implicitWidth would loop
            // while a new character is laid out.
            width: character >= "0" && character <= "9" ? root.digitWidth : undefined
            horizontalAlignment: Text.AlignHCenter
            text: character
            textFormat: Text.PlainText
            font: root.font
            color: root.color
            style: root.style
            styleColor: root.styleColor
            Accessible.ignored: true
        }
    }
}
