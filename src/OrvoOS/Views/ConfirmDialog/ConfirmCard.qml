import QtQuick
import OrvoOS

// One request of the confirm dialog on glass: its picture, title, message and buttons. `card` is
// the centre's description of the request; its texts are keys.
Item {
    id: root

    property var card: ({})
    property bool trashFull: false
    readonly property bool dark: SystemState.preferences.isDark
    readonly property real padding: 15.5
    readonly property real radius: 15

    signal answered(bool confirmed)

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
                app: "files"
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
                onClicked: root.answered(true)
            }
            DialogButton {
                objectName: "secondButton"
                width: parent.width
                visible: title !== ""
                title: root.card.secondButton ?? ""
                onClicked: root.answered(false)
            }
        }
    }
}
