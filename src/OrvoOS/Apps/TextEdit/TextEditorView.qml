import QtQuick
import QtQuick.Controls
import OrvoOS

// One document's editor: a ruler over the text for a rich document, the text area, and the find
// bar. The area's own text document is the document's text while this view lives.
EditorBridge {
    id: bridge

    property bool dark: false
    readonly property bool rich: document !== null && document.isRich

    onRefocusRequested: {
        if (!area.activeFocus)
            area.forceActiveFocus()
    }
    onCursorRequested: position => area.cursorPosition = position

    // The area's selection, anchor first, to the controller.
    function report() {
        bridge.select(area.selectionStart === area.cursorPosition ? area.selectionEnd : area.selectionStart,
                      area.cursorPosition)
    }

    // The text goes back to the document while the area still holds it. Only the text document
    // is let go: the area's format follows the document, and must not change on the way out.
    Component.onDestruction: bridge.textDocument = null

    // The area's text document takes the document's text once the area is complete, as completing
    // puts the area's own empty text in; then the keys go to it.
    Component.onCompleted: bridge.textDocument = area.textDocument
    onSettled: {
        area.forceActiveFocus()
        bridge.report()
    }

    ParagraphRuler {
        id: ruler

        objectName: "textEditRuler"
        visible: bridge.rich
        width: parent.width
        height: visible ? 22 : 0
        controller: bridge.controller
        dark: bridge.dark
        inset: area.leftPadding
    }

    // The page under the text: the appearance's text background, white in light, not the
    // window's grey.
    Rectangle {
        objectName: "textEditPage"
        anchors.fill: flick
        color: Materials.controlBackground(bridge.dark)
    }

    Flickable {
        id: flick

        objectName: "textEditScroll"
        anchors.top: ruler.bottom
        anchors.bottom: find.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextArea.flickable: TextArea {
            id: area

            objectName: "textEditArea"
            textFormat: bridge.rich ? TextEdit.RichText : TextEdit.PlainText
            font: bridge.font
            readOnly: bridge.document === null || bridge.document.loading
            wrapMode: TextEdit.Wrap
            persistentSelection: true
            selectByMouse: true
            leftPadding: 3.5
            rightPadding: 3.5
            topPadding: 5
            bottomPadding: 5
            background: null
            color: PaneStyle.primaryColor(bridge.dark, 1)
            selectionColor: Qt.rgba(ControlLook.accent(bridge.dark).r, ControlLook.accent(bridge.dark).g,
                                    ControlLook.accent(bridge.dark).b, 0.35)
            selectedTextColor: PaneStyle.primaryColor(bridge.dark, 1)
            cursorDelegate: Rectangle {
                width: 1.5
                color: ControlLook.accent(bridge.dark)
                visible: area.activeFocus && area.selectionStart === area.selectionEnd
            }

            onCursorPositionChanged: bridge.report()
            onSelectionStartChanged: bridge.report()
            onSelectionEndChanged: bridge.report()
            Keys.onReturnPressed: event => event.accepted = bridge.returnPressed()
            Keys.onEnterPressed: event => event.accepted = bridge.returnPressed()
        }

        ScrollBar.vertical: ScrollBar {}
    }

    TextEditFindBar {
        id: find

        anchors.bottom: parent.bottom
        width: parent.width
        dark: bridge.dark
        onSearch: (text, backwards) => {
            const from = backwards ? area.selectionStart : area.selectionEnd
            const at = bridge.find(text, from, backwards)
            if (at >= 0)
                area.select(at, at + text.length)
        }
        onClosed: area.forceActiveFocus()
    }

    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        enabled: area.activeFocus || find.shown
        onActivated: find.show()
    }
}
