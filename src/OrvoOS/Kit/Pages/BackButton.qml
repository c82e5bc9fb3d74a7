import QtQuick
import OrvoOS

// A back button: a chevron and a label in `tint`, padded so that the whole rectangle takes the
// click. `title` is a localisation key, or shown as given with `plainText` (a stored name).
// Outside the active window the tint turns grey.
PressableStyle {
    id: button

    property string title
    property bool plainText: false
    property color tint: ControlLook.accent(KitAppearance.dark)
    readonly property color shownTint: ControlLook.tintFor(tint, WindowEnvironment.windowActive)

    opacity: enabled ? 1 : ControlLook.disabledOpacity
    Accessible.name: label.text

    Row {
        leftPadding: 5
        rightPadding: 5
        topPadding: 2.5
        bottomPadding: 2.5
        spacing: 2.5

        Symbol {
            objectName: "backChevron"
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.left"
            size: 10
            weight: Font.DemiBold
            color: button.shownTint
        }

        Text {
            id: label

            objectName: "backLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.plainText ? button.title : Localization.L(button.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: button.shownTint
        }
    }
}
