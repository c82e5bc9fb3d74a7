import QtQuick
import OrvoOS

// One line of synchronised lyrics: its words wrapping in a flow, the sung part lit by a soft
// wipe (word by word at their own times, or spread over the line's progress), background vocals
// in smaller type under them, and the translation under everything, shown as stored and fading in
// as it arrives. Lines other than the active one draw their words as one text, so long lyrics make
// few items.
Column {
    id: lineView

    property var line: ({})
    property bool active: false
    property real time: 0
    property real progress: 0
    property string translation: ""
    property bool trailing: false
    property real fontSize: 25.5

    readonly property var words: line.words !== undefined ? line.words : []
    readonly property bool timed: words.length > 0
    readonly property var background: line.background !== undefined ? line.background : []
    readonly property string text: line.text !== undefined ? line.text : ""
    // A line of hundreds of words is lit whole rather than word by word: an item for each word
    // would stall the window as the line becomes current, and cost every frame while it plays.
    readonly property int pieceCount: timed ? words.length : (line.pieces !== undefined ? line.pieces.length : 0)
    readonly property bool sung: active && pieceCount <= 300

    spacing: fontSize * 0.14

    // The words as one text. Like the word flow of the current line, it never breaks inside a
    // word, so a line keeps its rows as it becomes current.
    component StillWords: Text {
        property real size: lineView.fontSize
        width: lineView.width
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: lineView.trailing ? Text.AlignRight : Text.AlignLeft
        font.pixelSize: size
        font.bold: true
        color: PaneStyle.primaryColor(true, 1)
    }

    Loader {
        objectName: "mainWords"
        width: lineView.width
        visible: lineView.active || lineView.text.length > 0 || lineView.timed
        sourceComponent: lineView.sung ? sungWords : stillWords
    }

    Component {
        id: stillWords
        StillWords { text: lineView.text }
    }

    Component {
        id: sungWords
        WordFlow {
            width: lineView.width
            spacing: lineView.timed ? 7 : (lineView.line.spacing !== undefined ? lineView.line.spacing : 7)
            lineSpacing: 2
            trailing: lineView.trailing

            Repeater {
                model: lineView.timed ? lineView.words : (lineView.line.pieces !== undefined ? lineView.line.pieces : [])

                WordView {
                    required property var modelData
                    text: modelData.text
                    active: true
                    fontSize: lineView.fontSize
                    fill: lineView.timed ? LyricsLook.wordFill(modelData.start, modelData.end, lineView.time)
                                         : LyricsLook.pieceFill(modelData.from, modelData.to, lineView.progress)
                }
            }
        }
    }

    Loader {
        objectName: "backgroundWords"
        active: lineView.background.length > 0
        visible: active
        width: lineView.width
        opacity: 0.85
        sourceComponent: lineView.active ? sungBackground : stillBackground
    }

    Component {
        id: stillBackground
        StillWords {
            size: lineView.fontSize * 0.6
            text: lineView.background.map(word => word.text).join(" ")
        }
    }

    Component {
        id: sungBackground
        WordFlow {
            width: lineView.width
            spacing: 5
            lineSpacing: 1
            trailing: lineView.trailing

            Repeater {
                model: lineView.background

                WordView {
                    required property var modelData
                    text: modelData.text
                    active: true
                    fontSize: lineView.fontSize * 0.6
                    fill: LyricsLook.wordFill(modelData.start, modelData.end, lineView.time)
                }
            }
        }
    }

    Text {
        objectName: "lineTranslation"
        visible: lineView.translation.length > 0
        // A translation arriving fades in under its line.
        opacity: lineView.translation.length > 0 ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Motion.duration(0.3, 1); easing: Motion.easing(0.3, 1) }
        }
        width: lineView.width
        text: lineView.translation
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: lineView.trailing ? Text.AlignRight : Text.AlignLeft
        font.pixelSize: lineView.fontSize * 0.56
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(true, lineView.active ? 0.8 : 0.5)
    }
}
