import QtQuick
import OrvoOS

// The compact search box of app headers: a magnifier, the text and, while there is text, a clear
// button, on the header capsule. The caller owns the text: it binds `text` and applies `edited`.
// `prompt` is a localisation key; the caller gives the field its width. Escape empties a text that
// is not empty and leaves an empty field's Escape to the window.
Item {
    id: field

    property string text
    property string prompt

    signal edited(string text)

    readonly property bool dark: KitAppearance.dark

    implicitHeight: 24

    // Always 24 high, centred in a taller host such as a title-bar slot.
    HeaderCapsule {
        id: box

        objectName: "searchCapsule"
        width: parent.width
        height: field.implicitHeight
        anchors.verticalCenter: parent.verticalCenter
        dark: field.dark
    }

    Row {
        x: 9
        y: box.y
        width: parent.width - 18
        height: box.height
        spacing: 5

        Symbol {
            id: magnifier

            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 10.5
            color: PaneStyle.secondaryColor(field.dark)
        }

        OrvoTextField {
            objectName: "searchInput"
            width: parent.width - magnifier.width - 5 - (clearButton.visible ? clearButton.width + 5 : 0)
            height: parent.height
            prompt: field.prompt
            text: field.text
            font.pointSize: 11.5 * 0.75
            onEdited: value => field.edited(value)
        }

        Symbol {
            id: clearButton

            objectName: "searchClear"
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text !== ""
            name: "xmark.circle.fill"
            size: 10.5
            color: PaneStyle.tertiaryColor(field.dark)
            Accessible.role: Accessible.Button
            Accessible.name: Localization.L("Clear")
            OrvoToolTip {
                text: Localization.L("Clear")
                shown: clearHover.hovered
            }

            HoverHandler {
                id: clearHover
            }
            TapHandler {
                onTapped: field.edited("")
            }
        }
    }
}
