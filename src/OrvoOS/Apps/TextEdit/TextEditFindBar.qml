import QtQuick
import OrvoOS

// The editor's find bar under the text: Return finds the next match, Escape puts the bar away.
Item {
    id: bar

    property bool dark: false
    readonly property bool shown: visible
    signal search(string text, bool backwards)
    signal closed()

    function show() {
        visible = true
        field.focused = true
        field.selectAll()
    }

    function hide() {
        visible = false
        field.focused = false
        closed()
    }

    visible: false
    height: visible ? 32 : 0

    Rectangle {
        width: parent.width
        height: 0.5
        color: PaneStyle.primaryColor(bar.dark, 0.15)
    }

    Rectangle {
        x: 10
        width: Math.min(260, parent.width - 20)
        height: 22
        anchors.verticalCenter: parent.verticalCenter
        radius: 6
        color: PaneStyle.primaryColor(bar.dark, 0.08)

        OrvoTextField {
            id: field

            objectName: "textEditFindField"
            anchors.fill: parent
            anchors.leftMargin: 7
            anchors.rightMargin: 7
            prompt: "Find"
            focused: false
            handlesEscape: true
            onEdited: value => text = value
            onFocusedEdited: value => focused = value
            onSubmitted: bar.search(field.text, false)
            onEscapePressed: bar.hide()
        }
    }
}
