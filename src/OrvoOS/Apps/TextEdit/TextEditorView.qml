import QtQuick
import QtQuick.Controls
import OrvoOS

// One document's editor: a ruler over the text for a rich document, the text, and the find bar.
EditorBridge {
    id: bridge

    property bool dark: false
    readonly property bool rich: document !== null && document.isRich

    onRefocusRequested: {
        if (!area.activeFocus)
            area.forceActiveFocus()
    }
    onCursorRequested: position => area.cursorPosition = position

    // The editor's selection, anchor first, to the controller.
    function report() {
        bridge.select(area.selectionStart === area.cursorPosition ? area.selectionEnd : area.selectionStart,
                      area.cursorPosition)
    }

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

    TextEditCanvas {
        id: area

        objectName: "textEditArea"
        anchors.top: ruler.bottom
        anchors.bottom: find.top
        width: parent.width
        document: bridge.text
        acceptRichText: bridge.rich
        readOnly: bridge.document === null || bridge.document.loading
        // The text container's inset, 3.5 across and 5 down, and each line's own padding of 5 on
        // either side: the text starts at the ruler's zero.
        leftPadding: 3.5 + 5
        rightPadding: 3.5 + 5
        topPadding: 5
        bottomPadding: 5
        // The page under the text: the appearance's text background, white in light, not the
        // window's grey.
        fillColor: Materials.controlBackground(bridge.dark)
        color: PaneStyle.primaryColor(bridge.dark, 1)
        selectionColor: Qt.rgba(ControlLook.accent(bridge.dark).r, ControlLook.accent(bridge.dark).g,
                                ControlLook.accent(bridge.dark).b, 0.35)
        selectedTextColor: PaneStyle.primaryColor(bridge.dark, 1)

        onSelectionChanged: bridge.report()
        onPasteRefused: ConfirmCenter.inform(Localization.L("The text can’t be pasted"),
                                             Localization.L("It would make a line too long for Text Editor."))
        Keys.onReturnPressed: event => event.accepted = bridge.returnPressed()
        Keys.onEnterPressed: event => event.accepted = bridge.returnPressed()

        // The insertion point blinks only while it has the keys in the focused window, and not at
        // all where the system says not to (a flash time of 0).
        Rectangle {
            id: insertionPoint

            property bool lit: true

            x: area.cursorRectangle.x
            y: area.cursorRectangle.y
            width: area.cursorRectangle.width
            height: area.cursorRectangle.height
            color: ControlLook.accent(bridge.dark)
            visible: lit && area.activeFocus && area.selectionStart === area.selectionEnd
                     && y + height > 0 && y < area.height

            Timer {
                interval: Qt.styleHints.cursorFlashTime / 2
                repeat: true
                running: Qt.styleHints.cursorFlashTime > 0 && area.activeFocus && area.WindowEnvironment.windowActive
                         && area.visible
                onRunningChanged: insertionPoint.lit = true
                onTriggered: insertionPoint.lit = !insertionPoint.lit
            }
            Connections {
                target: area
                function onCursorRectangleChanged() { insertionPoint.lit = true }
            }
        }

        ScrollBar {
            id: scrollBar

            objectName: "textEditScrollBar"
            anchors.right: parent.right
            height: parent.height
            orientation: Qt.Vertical
            size: area.contentHeight > 0 ? area.height / area.contentHeight : 1
            position: area.contentHeight > 0 ? area.contentY / area.contentHeight : 0
            onPositionChanged: {
                if (pressed)
                    area.contentY = position * area.contentHeight
            }
        }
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
