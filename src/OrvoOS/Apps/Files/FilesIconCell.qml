import QtQuick
import OrvoOS

// One item of the icon grid: its icon on a tile and its name below, or the rename field in its
// place. A folder's cell takes dropped files. The content area's pointer layer does the clicking.
FolderDropTarget {
    id: cell

    objectName: "filesIconCell"

    property int row: -1
    property url url
    property string name
    // The name as shown; the rename field edits the name on the disk.
    property string title
    property bool isFolder: false
    property bool selected: false
    property SidebarPalette colors
    property FilesContent controller

    // A name without white space stays on one line, shortened in the middle.
    readonly property bool wraps: /\s/.test(title)
    readonly property bool renaming: FilesView.renaming.toString() === url.toString()
    readonly property bool menuTarget: FilesView.contextItem.toString() === url.toString()

    width: 85
    height: 88.5
    folder: isFolder ? url : ""
    cornerRadius: 6.5

    HoverHandler {
        id: hover
    }
    // The name in full, on a cell that rests under the pointer. The window's one shared tip: cells
    // pass under a resting pointer by the dozen as the grid scrolls.
    OrvoToolTip {
        text: cell.title
        shown: hover.hovered && !cell.renaming && cell.Window.window !== null
        delay: 800
    }

    Column {
        width: parent.width
        spacing: 4

        Rectangle {
            objectName: "filesCellTile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 49.5 + 7
            height: width
            radius: 5.5
            color: cell.selected ? Qt.rgba(cell.colors.primary.r, cell.colors.primary.g, cell.colors.primary.b, 0.12)
                                 : "transparent"
            border.width: cell.menuTarget ? 2 : 0
            border.color: cell.colors.accent

            FileIconItem {
                anchors.centerIn: parent
                width: 49.5
                height: 49.5
                url: cell.url
            }
        }

        Rectangle {
            objectName: "filesCellNamePill"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !cell.renaming
            width: nameRow.width
            height: nameRow.height
            radius: 3
            color: cell.selected ? cell.colors.accent : "transparent"

            Row {
                id: nameRow

                leftPadding: 4
                rightPadding: 4
                topPadding: 1
                bottomPadding: 1
                spacing: 2.5

                // The dots' bottom edge sits 1 below the name's first baseline.
                TagDots {
                    id: dots
                    anchors.bottom: nameText.baseline
                    anchors.bottomMargin: -1
                    tags: FileOperations.tagsVersion >= 0 ? FileOperations.tagColorsOf(cell.url) : []
                }

                Text {
                    id: nameText

                    objectName: "filesCellName"
                    width: Math.min(implicitWidth, 85 - 8 - (dots.visible ? dots.width + 2.5 : 0))
                    text: cell.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: cell.wraps ? Text.Wrap : Text.NoWrap
                    maximumLineCount: cell.wraps ? 2 : 1
                    elide: Text.ElideMiddle
                    font.pointSize: cell.colors.points(9.5)
                    color: cell.selected ? "white" : cell.colors.primary
                }
            }
        }

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: cell.renaming
            visible: active
            sourceComponent: InlineRenameField {
                objectName: "filesRenameField"
                width: 81.5
                height: 15
                name: cell.name
                fontSize: 10
                alignment: TextInput.AlignHCenter
                onCommitted: text => cell.controller.commitRename(cell.row, text)
                onCancelled: cell.controller.cancelRename()
            }
        }
    }
}
