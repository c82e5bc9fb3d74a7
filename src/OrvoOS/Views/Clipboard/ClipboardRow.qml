import QtQuick
import OrvoOS

// One entry of the clipboard history: a preview, the title and what it is with the time it was
// copied. A click puts it back on the clipboard; while the pointer is over it, a button removes
// it and, for files while Files is in front, "Paste Here" copies them into Files' folder.
Item {
    id: root

    required property string entryId
    required property string kind
    required property string title
    required property string subtitle
    required property var fileUrls
    required property bool hasThumbnail

    signal chosen()

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool hover: hoverHandler.hovered
    readonly property color secondary: PaneStyle.secondaryColor(dark)

    objectName: "clipboardRow"
    height: Math.max(40, texts.height) + 16

    HoverHandler { id: hoverHandler }

    OrvoToolTip {
        text: Localization.L("Copy again")
        shown: hoverHandler.hovered && !removeHover.hovered && !pasteHover.hovered
        delay: 800
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hover ? Materials.primary(root.dark, 0.08) : "transparent"
    }

    MouseArea {
        objectName: "clipboardRowArea"
        anchors.fill: parent
        onClicked: {
            ClipboardHistory.restore(root.entryId)
            root.chosen()
        }
    }

    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 16
        spacing: 10

        Item {
            id: preview
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                anchors.fill: parent
                radius: 6.5
                visible: root.kind === "text"
                color: Materials.primary(root.dark, 0.06)

                Symbol {
                    anchors.centerIn: parent
                    name: "text.alignleft"
                    size: 16
                    color: root.secondary
                }
            }
            ClipboardThumbnail {
                anchors.fill: parent
                visible: root.kind === "image"
                entryId: root.hasThumbnail ? root.entryId : ""
            }
            FileIconItem {
                anchors.fill: parent
                visible: root.kind === "files"
                url: root.kind === "files" && root.fileUrls.length > 0 ? root.fileUrls[0] : ""
            }
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - preview.width - row.spacing - (buttons.visible ? buttons.width + row.spacing : 0) - 6
            spacing: 2

            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Materials.primary(root.dark)
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: root.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: root.secondary
                elide: Text.ElideRight
            }
        }

        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hover
            spacing: 6

            FormButtonBody {
                objectName: "clipboardPasteHere"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.kind === "files" && SystemState.windows.focusedApp === "files"
                title: "Paste Here"
                HoverHandler { id: pasteHover }
                onClicked: {
                    ClipboardHistory.restore(root.entryId)
                    FilesModel.paste(false)
                    root.chosen()
                }
            }
            Item {
                objectName: "clipboardRemove"
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter

                Symbol {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    size: 13
                    color: root.secondary
                }
                HoverHandler { id: removeHover }
                OrvoToolTip {
                    text: Localization.L("Remove from History")
                    shown: removeHover.hovered
                    delay: 800
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: ClipboardHistory.remove(root.entryId)
                }
            }
        }
    }
}
