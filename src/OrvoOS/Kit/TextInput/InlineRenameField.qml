import QtQuick
import OrvoOS

// The field shown in place of an item's name while it is renamed. On appearing in a window it
// takes the focus and selects the name without its extension, showing the name's start. It
// reports once: `committed` with the text exactly as typed (Return, Tab, a click elsewhere, the
// field going away) or `cancelled` (Escape). The caller validates the name and removes the field.
Rectangle {
    id: field

    property string name
    property real fontSize: 13
    property int alignment: TextInput.AlignLeft

    signal committed(string text)
    signal cancelled()

    readonly property alias editText: input.text

    implicitWidth: input.contentWidth + 6
    implicitHeight: Math.ceil(input.contentHeight) + 2
    color: KitAppearance.dark ? "#1e1e1e" : "#ffffff"
    border.width: input.activeFocus ? 2 : 0
    border.color: ControlLook.accent(KitAppearance.dark)

    RenameSession {
        id: session
        onCommitted: text => field.committed(text)
        onCancelled: field.cancelled()
    }

    TextInput {
        id: input
        TextItemEditing.enabled: true

        objectName: "inlineRenameInput"
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: field.alignment
        font.pointSize: field.fontSize * 0.75
        color: PaneStyle.primaryColor(KitAppearance.dark, 1)
        selectionColor: KitAppearance.dark ? "#3f638b" : "#b3d7ff"
        selectedTextColor: color
        selectByMouse: true
        clip: true
        // The typed text is the field's own from here on: later changes of `name` leave it alone.
        Component.onCompleted: text = field.name

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                session.commit(input.text)
                event.accepted = true
            } else if (event.key === Qt.Key_Escape) {
                session.cancel()
                event.accepted = true
            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                // Tab ends editing as it moves on, even when there is nothing to move to.
                session.commit(input.text)
                event.accepted = false
            }
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                session.commit(input.text)
        }
    }

    // Only a field that is in a window when it appears starts editing by itself, and only if it
    // is still there by then.
    Component.onCompleted: Qt.callLater(() => {
        if (!input || !input.Window.window)
            return
        input.forceActiveFocus()
        // Selected from its end back to the start, so that a name wider than the field shows its
        // start, not its end.
        input.cursorPosition = session.baseNameLength(input.text)
        input.moveCursorSelection(0, TextInput.SelectCharacters)
    })
    Component.onDestruction: {
        if (input.activeFocus)
            session.commit(input.text)
    }
}
