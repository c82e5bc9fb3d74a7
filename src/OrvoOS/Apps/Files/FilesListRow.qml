import QtQuick
import OrvoOS

// One item of the list: its small icon and name (or the rename field), then the columns that fit,
// on alternating stripes. A run of selected rows reads as one block with rounded ends. A folder's
// row takes dropped files. The content area's pointer layer does the clicking.
FolderDropTarget {
    id: row

    objectName: "filesListRow"

    required property int index
    required property url url
    required property string name
    required property string title
    required property bool isDirectory
    required property bool isPackage
    required property var size
    required property var modified
    required property string kind
    required property bool selected
    property bool showsDate: false
    property bool showsSize: false
    property bool showsKind: false
    property SidebarPalette colors
    property FilesContent controller

    readonly property bool joinsAbove: selected && neighbourSelected(-1)
    readonly property bool joinsBelow: selected && neighbourSelected(1)
    readonly property bool renaming: FilesView.renaming.toString() === url.toString()
    readonly property bool menuTarget: FilesView.contextItem.toString() === url.toString()
    readonly property color detailColor: selected ? Qt.rgba(1, 1, 1, 0.9) : colors.secondary

    // Reading the selection here makes the joins follow its changes.
    function neighbourSelected(offset) {
        return FilesModel.selection.length > 0 && controller.rowSelected(index + offset)
    }

    height: 22
    folder: isDirectory && !isPackage ? url : ""
    cornerRadius: 0

    Rectangle {
        anchors.fill: parent
        visible: !row.selected
        color: row.index % 2 === 1 ? Qt.rgba(row.colors.primary.r, row.colors.primary.g, row.colors.primary.b, 0.075)
                                   : "transparent"
    }

    SelectedRowShape {
        objectName: "filesRowSelection"
        x: 4
        width: parent.width - 8
        height: parent.height
        visible: row.selected
        radius: 5
        color: row.colors.accent
        joinsAbove: row.joinsAbove
        joinsBelow: row.joinsBelow
    }

    Row {
        x: 10
        width: parent.width - 20
        height: parent.height

        Row {
            width: parent.width - (row.showsDate ? 127.5 : 0) - (row.showsSize ? 68 : 0)
                   - (row.showsKind ? 110.5 + 13.5 : 0)
            height: parent.height
            leftPadding: 8.5
            spacing: 7

            FileIconItem {
                anchors.verticalCenter: parent.verticalCenter
                width: 15.5
                height: 15.5
                url: row.url
            }

            TagDots {
                id: dots
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.renaming && tags.length > 0
                tags: FileOperations.tagsVersion >= 0 ? FileOperations.tagColorsOf(row.url) : []
            }

            Text {
                objectName: "filesRowName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8.5 - 15.5 - 7 - (dots.visible ? dots.width + 7 : 0)
                visible: !row.renaming
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: row.colors.points(10)
                color: row.selected ? "white" : row.colors.primary
            }

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: row.renaming
                visible: active
                sourceComponent: InlineRenameField {
                    objectName: "filesRenameField"
                    width: Math.min(221, row.width - 60)
                    height: 15
                    name: row.name
                    fontSize: 10
                    alignment: TextInput.AlignLeft
                    onCommitted: text => row.controller.commitRename(row.index, text)
                    onCancelled: row.controller.cancelRename()
                }
            }
        }

        Text {
            objectName: "filesRowDate"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showsDate
            width: 127.5
            text: row.controller.dateText(row.modified)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pointSize: row.colors.points(10)
            color: row.detailColor
        }

        Text {
            objectName: "filesRowSize"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showsSize
            width: 68
            text: row.controller.sizeText(row.size, row.isDirectory)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            font.pointSize: row.colors.points(10)
            color: row.detailColor
        }

        Text {
            objectName: "filesRowKind"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showsKind
            width: 110.5 + 13.5
            leftPadding: 13.5
            text: Localization.L(row.kind)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pointSize: row.colors.points(10)
            color: row.detailColor
        }
    }

    Rectangle {
        objectName: "filesRowMenuOutline"
        x: 2
        width: parent.width - 4
        height: parent.height
        visible: row.menuTarget
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: row.colors.accent
    }
}
