import QtQuick
import QtQuick.Controls
import OrvoOS

// The middle of the Files window: the visible items of the shared model as an icon grid or a
// list, the reason when there is nothing to show, and the error of a folder that can't be opened.
// One layer over the views takes the pointer: clicks select, a double click opens, a drag from an
// item carries its file, a drag from empty space draws the marquee. Files dropped on empty space
// go into the shown folder.
Item {
    id: area

    property SidebarPalette colors

    readonly property bool iconView: FilesView.viewMode === "icons"
    // The list, once it has been shown.
    readonly property ListView list: listPane.item ? listPane.item.view : null
    readonly property bool nothingToShow: FilesModel.visibleItems.count === 0 && FilesModel.error === ""
                                          && !FilesModel.loading

    FilesContent {
        id: content

        gridFrame: Qt.rect(grid.x, grid.y - grid.contentY - grid.topMargin, grid.width, grid.contentHeight + 24)
        columns: grid.columns
        listRows: area.list ? Qt.rect(listPane.x, listPane.y + area.list.y - (area.list.contentY - area.list.originY),
                                      area.list.width - listGutter.margin, 22)
                            : Qt.rect(0, 0, 0, 0)
    }

    FolderDropTarget {
        anchors.fill: parent
        folder: FilesModel.current
        springLoaded: false
        highlight: false
        cornerRadius: 6.5

        Text {
            objectName: "filesEmptyText"
            anchors.centerIn: parent
            visible: area.nothingToShow
            textFormat: Text.PlainText
            text: FilesModel.search !== "" ? Localization.LF("No results for “%@”", [FilesModel.search])
                                           : Localization.L("This folder is empty")
            font.pointSize: area.colors.points(11)
            color: area.colors.secondary
        }

        GridView {
            id: grid

            objectName: "filesIconGrid"
            // Columns are at least 105 wide and share the width left between the 12-point paddings;
            // the 5-point gap after each column is part of its cell.
            readonly property int columns: content.gridColumns(width)

            anchors.fill: parent
            visible: area.iconView
            clip: true
            leftMargin: 12
            rightMargin: 7
            topMargin: 12
            bottomMargin: 12
            cellWidth: (width - 19) / columns
            cellHeight: 97
            boundsBehavior: Flickable.StopAtBounds
            // Cells that scroll out are kept for the ones that scroll in.
            reuseItems: true
            model: area.iconView ? FilesModel.visibleItems : null
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: gridCell

                required property int index
                required property url url
                required property string name
                required property string title
                required property bool isDirectory
                required property bool isPackage
                required property bool selected

                width: grid.cellWidth
                height: grid.cellHeight

                FilesIconCell {
                    x: (parent.width - 5 - width) / 2
                    row: gridCell.index
                    url: gridCell.url
                    name: gridCell.name
                    title: gridCell.title
                    isFolder: gridCell.isDirectory && !gridCell.isPackage
                    selected: gridCell.selected
                    colors: area.colors
                    controller: content
                }
            }

            ResizeSettled {
                target: grid
                onEpochChanged: grid.forceLayout()
            }
        }

        // Made when the list is first shown, then kept.
        Loader {
            id: listPane

            anchors.fill: parent
            visible: !area.iconView
            active: !area.iconView || status === Loader.Ready
            sourceComponent: Column {
                readonly property alias view: list

                FilesListHeader {
                    width: parent.width
                    rightPadding: 10 + listGutter.margin
                    colors: area.colors
                    showsDate: content.showsDate(listPane.width, listGutter.scrolls)
                    showsSize: content.showsSize(listPane.width, listGutter.scrolls)
                    showsKind: content.showsKind(listPane.width, listGutter.scrolls)
                }

                ListView {
                    id: list

                    objectName: "filesList"
                    width: parent.width
                    height: parent.height - 20.5
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    reuseItems: true
                    model: area.iconView ? null : FilesModel.visibleItems
                    ScrollBar.vertical: ScrollBar { policy: listGutter.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                    delegate: FilesListRow {
                        width: list.width - listGutter.margin
                        colors: area.colors
                        controller: content
                        showsDate: content.showsDate(listPane.width, listGutter.scrolls)
                        showsSize: content.showsSize(listPane.width, listGutter.scrolls)
                        showsKind: content.showsKind(listPane.width, listGutter.scrolls)
                    }

                    ResizeSettled {
                        target: list
                        onEpochChanged: list.forceLayout()
                    }
                }
            }
        }

        MouseArea {
            id: pointer

            objectName: "filesContentPointer"

            property point start
            // The keys held as the press began decide whether a marquee keeps the selection.
            property int startModifiers: 0
            property int pressedRow: -1
            property bool marqueeing: false

            anchors.fill: parent
            anchors.rightMargin: area.iconView ? 7 : listGutter.margin
            preventStealing: true
            acceptedButtons: Qt.LeftButton

            // The rename field takes its own presses.
            function inRenameField(x, y) {
                const field = pointer.Window.window ? pointer.Window.window.activeFocusItem : null
                if (!field || field.objectName !== "inlineRenameInput")
                    return false
                const p = mapToItem(field, x, y)
                return p.x >= 0 && p.y >= 0 && p.x <= field.width && p.y <= field.height
            }

            onPressed: mouse => {
                if (inRenameField(mouse.x, mouse.y)) {
                    mouse.accepted = false
                    return
                }
                start = Qt.point(mouse.x, mouse.y)
                startModifiers = mouse.modifiers
                pressedRow = content.itemAt(start)
                marqueeing = false
                carry.url = content.dragUrl(pressedRow)
            }
            onPositionChanged: mouse => {
                if (!pressed)
                    return
                const distance = Math.hypot(mouse.x - start.x, mouse.y - start.y)
                if (carry.dragging) {
                    carry.move(mapToItem(null, mouse.x, mouse.y))
                } else if (pressedRow >= 0) {
                    // App entries cannot be dragged.
                    if (distance >= Qt.styleHints.startDragDistance && carry.url.toString() !== "")
                        carry.start(mapToItem(null, mouse.x, mouse.y))
                } else if (marqueeing || distance >= 3) {
                    marqueeing = true
                    content.dragMarquee(start, Qt.point(mouse.x, mouse.y), startModifiers)
                }
            }
            onReleased: {
                if (carry.dragging)
                    carry.finish()
                if (marqueeing)
                    content.endMarquee()
            }
            onCanceled: {
                if (carry.dragging)
                    carry.cancel()
                if (marqueeing)
                    content.endMarquee()
                marqueeing = false
            }
            onClicked: mouse => {
                if (marqueeing)
                    return
                const row = content.itemAt(Qt.point(mouse.x, mouse.y))
                if (row < 0)
                    content.clickEmpty()
                else
                    content.click(row, mouse.modifiers)
            }
            onDoubleClicked: mouse => {
                const row = content.itemAt(Qt.point(mouse.x, mouse.y))
                if (row >= 0)
                    content.open(row)
            }
        }

        FileDrag {
            id: carry
        }

        // Made only for a folder that can't be opened.
        Loader {
            anchors.centerIn: parent
            active: FilesModel.error !== ""
            sourceComponent: Column {
                objectName: "filesErrorView"
                spacing: 7

                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "lock.trianglebadge.exclamationmark"
                    size: 25.5
                    color: area.colors.secondary
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Localization.L("Can't open this folder")
                    textFormat: Text.PlainText
                    font.pointSize: area.colors.points(12)
                    font.weight: Font.DemiBold
                    color: area.colors.primary
                }

                Text {
                    objectName: "filesErrorReason"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, 306)
                    text: Localization.L("The folder may have been moved, or you may not have permission to open it.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pointSize: area.colors.points(9.5)
                    color: area.colors.secondary
                }

                // The system's own message, in English whatever the language, as a detail.
                Text {
                    objectName: "filesErrorMessage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, 306)
                    text: FilesModel.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pointSize: area.colors.points(8.5)
                    color: area.colors.secondary
                    opacity: 0.8
                }
            }
        }

        SelectionRectangle {
            objectName: "filesMarquee"
            rect: content.lastMarquee
            shown: content.marqueeShown
        }
    }

    ScrollerGutter {
        id: listGutter
        target: area.list
    }

    HoverHandler {
        id: hover
    }

    FilesItemMenu {
        id: itemMenu
    }

    // An item's menu over the item, the shown folder's menu on empty space.
    ContextMenuRegion {
        anchors.fill: parent
        items: () => {
            const row = content.itemAt(hover.point.position)
            const menu = itemMenu.menu(row)
            return row >= 0 ? menu : content.folderMenu(hover.point.position)
        }
        onOpened: itemMenu.opened()
        onClosed: itemMenu.closed()
    }
}
