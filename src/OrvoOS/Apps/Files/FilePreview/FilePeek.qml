import QtQuick
import QtQuick.Controls
import OrvoOS

// The content of a file in Quick Look, filling the space given: the image, the start of the text,
// or a card with the file's icon, kind and size.
Item {
    id: root

    property var item
    readonly property bool dark: SystemState.preferences.isDark
    readonly property string form: content.form

    FilePeekContent {
        id: content

        objectName: "peekImage"
        anchors.fill: parent
        anchors.margins: 12
        url: root.item ? root.item.url : ""
        visible: content.form === "image"
    }

    ScrollView {
        objectName: "peekText"
        anchors.fill: parent
        visible: content.form === "text"
        contentWidth: availableWidth

        TextEdit {
            TextItemEditing.enabled: true
            width: parent.width
            padding: 12
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: content.form === "text" ? content.text : ""
            font.family: "monospace"
            font.pointSize: 10 * 0.75
            color: PaneStyle.primaryColor(root.dark, 1)
            selectionColor: ControlLook.accent(root.dark)
        }
    }

    Column {
        objectName: "peekCard"
        anchors.centerIn: parent
        width: parent.width - 24
        visible: content.form === "card"
        spacing: 7

        FileIconItem {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 61
            height: 61
            url: root.item ? root.item.url : ""
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: root.item && root.item.kind !== "" ? Localization.L(root.item.kind) : Localization.L("Document")
            textFormat: Text.PlainText
            font.pointSize: 11 * 0.75
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(root.dark, 1)
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.item && root.item.size !== undefined ? content.byteCount(root.item.size) : ""
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            color: PaneStyle.secondaryColor(root.dark)
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L("No OrvoOS app can open this file yet.")
            textFormat: Text.PlainText
            font.pointSize: 9.5 * 0.75
            color: PaneStyle.secondaryColor(root.dark)
        }
    }
}
