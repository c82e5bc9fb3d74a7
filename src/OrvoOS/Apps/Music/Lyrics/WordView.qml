import QtQuick
import OrvoOS

// One word of a lyric line. On the active line the part not yet sung is faint and the sung part
// is lit in white, up to a soft edge that moves from the leading to the trailing side. The software
// renderer runs no shaders: there the lit part is cut at the middle of the edge instead.
Item {
    id: word

    property string text
    property bool active: false
    property real fill: 0
    property real fontSize: 25.5
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: base.implicitWidth
    implicitHeight: base.implicitHeight

    Text {
        id: base
        text: word.text
        textFormat: Text.PlainText
        font.pixelSize: word.fontSize
        font.bold: true
        color: PaneStyle.primaryColor(true, word.active ? 0.32 : 1)
    }

    Loader {
        objectName: "wordHighlight"
        active: word.active && word.fill > 0
        sourceComponent: word.shaded ? shadedHighlight : clippedHighlight
    }

    Component {
        id: shadedHighlight

        Text {
            id: highlight
            readonly property var wipe: LyricsLook.wipe(word.fill, base.implicitWidth)
            text: word.text
            textFormat: Text.PlainText
            font: base.font
            color: "white"
            layer.enabled: word.fill < 1
            layer.effect: ShaderEffect {
                property real edge: base.implicitWidth > 0 ? highlight.wipe.edge / base.implicitWidth : 0
                property real soft: base.implicitWidth > 0 ? highlight.wipe.soft / base.implicitWidth : 0
                fragmentShader: "qrc:/OrvoOS/Apps/Music/Lyrics/lyricwipe.frag.qsb"
            }
        }
    }

    Component {
        id: clippedHighlight

        Item {
            readonly property var wipe: LyricsLook.wipe(word.fill, base.implicitWidth)
            width: word.fill < 1 ? Math.max(0, wipe.edge + wipe.soft / 2) : base.implicitWidth
            height: base.implicitHeight
            clip: true

            Text {
                text: word.text
                textFormat: Text.PlainText
                font: base.font
                color: "white"
            }
        }
    }
}
