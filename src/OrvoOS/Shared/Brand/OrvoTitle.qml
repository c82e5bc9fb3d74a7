import QtQuick
import OrvoOS

// The wordmark followed by a word as one line of text; a caller that wants a space starts `name`
// with one.
Text {
    id: root

    property string name
    property real size: 13
    property int weight: Font.Normal

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/ /g, "&nbsp;")
    }

    textFormat: Text.RichText
    font.pixelSize: size
    text: "<b>" + escaped(Localization.L("Orvo")) + "</b>" + escaped(Localization.L("OS"))
          + "<span style=\"font-weight:" + weight + "\">" + escaped(Localization.L(name)) + "</span>"
}
