import QtQuick
import OrvoOS

// The system's single-line text input. It draws only its text and placeholder, centred vertically
// in whatever height it is given; the caller puts it on its own capsule or card. The text and the
// focus belong to the caller: it binds `text` and `focused` and follows `edited` and
// `focusedEdited`. Leave `focused` undefined to leave the focus untracked.
FocusScope {
    id: field

    // Localisation key of the placeholder.
    property string prompt
    property string text
    property font font: Qt.font({ pixelSize: 12 })
    property var focused: undefined
    property int alignment: TextInput.AlignLeft
    property bool secure: false
    property color textColor: PaneStyle.primaryColor(KitAppearance.dark, 1)
    property color placeholderColor: PaneStyle.primaryColor(KitAppearance.dark, 0.35)
    // Whether Tab and Escape run the caller's actions (tabPressed, escapePressed).
    property bool handlesTab: false
    property bool handlesEscape: false
    // Without an Escape action: Escape empties a text that is not empty.
    property bool clearsOnEscape: true
    // Whether taking the focus selects the whole text, so that typing replaces it.
    property bool selectsAllOnFocus: false
    // The most characters the text takes; 0 leaves the input's own limit, which cuts a longer
    // paste without a word. Past it an edit (a paste, mostly) is refused whole: the text stays as
    // the caller has it, and refused follows. Only for a caller that binds text.
    property int capacity: 0

    signal edited(string text)
    signal refused()
    signal focusedEdited(bool focused)
    signal submitted()
    signal tabPressed()
    signal escapePressed()

    implicitWidth: 100
    implicitHeight: lineHeight
    objectName: "orvoTextFieldFrame"

    readonly property real lineHeight: Math.ceil(metrics.height)
    readonly property bool editing: input.activeFocus

    function selectAll() {
        input.selectAll()
    }

    function applyText() {
        if (input.text !== field.text)
            input.text = field.text
    }

    function applyFocus() {
        if (field.focused === undefined)
            return
        if (field.focused && !input.activeFocus) {
            Qt.callLater(() => {
                if (field.focused === true && input.Window.window && !input.activeFocus)
                    input.forceActiveFocus()
            })
        } else if (!field.focused && input.activeFocus) {
            Qt.callLater(() => {
                if (field.focused === false && input.activeFocus)
                    input.focus = false
            })
        }
    }

    onTextChanged: applyText()
    onFocusedChanged: applyFocus()
    Component.onCompleted: {
        applyText()
        applyFocus()
    }

    FontMetrics {
        id: metrics
        font: field.font
    }

    TextInput {
        id: input
        TextItemEditing.enabled: true

        objectName: "orvoTextFieldInput"
        width: parent.width
        // One line high, centred; a field lower than one line starts its line at its top.
        height: Math.min(field.lineHeight, field.height)
        y: Math.round((field.height - height) * 0.5)
        focus: true
        clip: true
        font: field.font
        color: field.textColor
        horizontalAlignment: field.alignment
        verticalAlignment: TextInput.AlignVCenter
        echoMode: field.secure ? TextInput.Password : TextInput.Normal
        selectByMouse: true
        activeFocusOnTab: true

        // One character past the capacity is room enough to tell an edit that went past it.
        maximumLength: field.capacity > 0 ? field.capacity + 1 : 32767

        onTextEdited: {
            if (field.capacity > 0 && text.length > field.capacity) {
                input.text = field.text
                field.refused()
                return
            }
            field.edited(text)
        }
        onActiveFocusChanged: {
            if (field.focused !== undefined && field.focused !== activeFocus)
                field.focusedEdited(activeFocus)
            // After the caller's answer, which may set the text.
            if (activeFocus && field.selectsAllOnFocus)
                selectAll()
        }

        // A field that acts on Escape takes it before any key of the window.
        Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
            && TextFieldKeys.action(event.key, field.handlesTab, field.handlesEscape, field.clearsOnEscape,
                                    input.text) !== TextFieldKeys.Pass

        Keys.onPressed: event => {
            switch (TextFieldKeys.action(event.key, field.handlesTab, field.handlesEscape,
                                         field.clearsOnEscape, input.text)) {
            case TextFieldKeys.Submit:
                field.submitted()
                break
            case TextFieldKeys.RunTab:
                field.tabPressed()
                break
            case TextFieldKeys.RunEscape:
                field.escapePressed()
                break
            case TextFieldKeys.Clear:
                input.clear()
                field.edited("")
                break
            default:
                event.accepted = false
                return
            }
            event.accepted = true
        }

        Text {
            anchors.fill: parent
            visible: input.text === ""
            text: Localization.L(field.prompt)
            textFormat: Text.PlainText
            font: field.font
            color: field.placeholderColor
            horizontalAlignment: field.alignment
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideNone
            clip: true
        }
    }
}
