import QtQuick
import OrvoOS

// One request of the confirm dialog on glass: its picture, title, message, a text field when the
// request has one, and buttons. `card` is the centre's description of the request; its texts are
// keys. In the field, Return confirms with its text and Escape cancels.
Item {
    id: root

    property var card: ({})
    property bool trashFull: false
    readonly property bool dark: SystemState.preferences.isDark
    readonly property real padding: 15.5
    readonly property real radius: 15

    readonly property bool hasField: root.card.field !== undefined
    property string fieldText: root.card.field ?? ""

    signal answered(bool confirmed, string text)
    signal cancelled()

    // Puts the keyboard in the field; false when there is none.
    function takeKeys() {
        if (!hasField)
            return false
        if (!fieldInput.editing)
            fieldInput.focused = true
        return true
    }

    width: 221
    height: stack.implicitHeight

    ShapeShadow {
        anchors.fill: parent
        cornerRadius: root.radius
        shadowOpacity: 0.3
        shadowRadius: 25.5
        shadowY: 12
    }

    GlassBackground {
        anchors.fill: parent
        cornerRadius: root.radius
        isDark: root.dark
    }

    Column {
        id: stack
        width: parent.width
        padding: root.padding
        spacing: 10

        Item {
            width: 54.5
            height: 54.5
            anchors.horizontalCenter: parent.horizontalCenter

            AppIcon {
                objectName: "confirmAppIcon"
                visible: root.card.appIcon === true
                app: root.card.app ?? "files"
                size: parent.width
            }
            TrashIcon {
                objectName: "confirmTrashIcon"
                visible: root.card.appIcon === false
                full: root.trashFull
                size: parent.width
            }
            // A white mark on an orange triangle.
            Symbol {
                objectName: "warningBadge"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                name: "exclamationmark.triangle.fill"
                size: 15.5
                color: "white"
                secondaryColor: ControlLook.warning
                opacity: root.card.warningBadge === true ? 1 : 0
            }
        }

        Text {
            objectName: "confirmTitle"
            width: parent.width - 2 * root.padding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L(root.card.title ?? "")
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.bold: true
            color: PaneStyle.primaryColor(root.dark, 1)
        }

        Text {
            objectName: "confirmMessage"
            width: parent.width - 2 * root.padding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L(root.card.message ?? "")
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            color: PaneStyle.secondaryColor(root.dark)
        }

        // The rounded-border field.
        Rectangle {
            objectName: "confirmField"
            visible: root.hasField
            width: parent.width - 2 * root.padding
            height: 22
            radius: 5
            color: PaneStyle.primaryColor(root.dark, 0.05)
            border.width: 1
            border.color: fieldInput.editing ? ControlLook.accent(root.dark) : PaneStyle.primaryColor(root.dark, 0.15)

            OrvoTextField {
                id: fieldInput
                objectName: "confirmFieldInput"
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                text: root.fieldText
                focused: false
                font.pixelSize: 11
                handlesEscape: true
                onEdited: text => root.fieldText = text
                onFocusedEdited: value => focused = value
                onSubmitted: root.answered(true, root.fieldText)
                onEscapePressed: root.cancelled()
                // The dialog's answer keys win over the window's shortcuts.
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                    || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            }
        }

        Column {
            width: parent.width - 2 * root.padding
            topPadding: 3.5
            spacing: 5

            DialogButton {
                objectName: "confirmButton"
                width: parent.width
                title: root.card.confirm ?? ""
                prominent: true
                destructive: root.card.destructive === true
                onClicked: root.answered(true, root.fieldText)
            }
            DialogButton {
                objectName: "secondButton"
                width: parent.width
                visible: title !== ""
                title: root.card.secondButton ?? ""
                onClicked: root.answered(false, "")
            }
        }
    }
}
