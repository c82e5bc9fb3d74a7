import QtQuick
import QtQuick.Controls
import OrvoOS

// The panel's scrolling list of the shown entries, built only as rows scroll into view. One layer
// over it takes the pointer: a click selects a row (or, where no row is, clears the selection), a
// double click opens a folder or chooses a file, and in mode files a drag draws the marquee. A
// drag never scrolls the list and never moves the window; the wheel scrolls it.
Item {
    id: area

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent
    // The row under a press takes the keyboard for the panel.
    signal pressed()

    clip: true

    ListView {
        id: list
        objectName: "filePanelList"

        readonly property real rowWidth: width - 14 - gutter.margin

        anchors.fill: parent
        topMargin: 3.5
        bottomMargin: 3.5
        leftMargin: 7
        boundsBehavior: Flickable.StopAtBounds
        model: area.panel ? area.panel.rows : null
        // Reloads start at the top, where the first rows are.
        currentIndex: -1

        ScrollBar.vertical: ScrollBar { policy: gutter.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: FilePanelRow {
            width: list.rowWidth
            panel: area.panel
            colors: area.colors
            accent: area.accent
        }

        onContentYChanged: report()
        onContentXChanged: report()
        Component.onCompleted: report()

        function report() {
            if (area.panel)
                area.panel.marquee.setListOrigin(Qt.point(contentX, contentY))
        }
    }

    ScrollerGutter {
        id: gutter
        target: list
    }

    // A new rename field scrolls into view.
    Connections {
        target: area.panel
        function onRenamingChanged() {
            const row = area.panel.rows.indexOf(area.panel.renaming)
            if (row >= 0)
                list.positionViewAtIndex(row, ListView.Contain)
        }
    }

    MouseArea {
        id: pointer
        objectName: "filePanelListPointer"

        property point start
        property bool dragging: false
        readonly property bool marquees: !!area.panel && area.panel.mode === "files"

        anchors.fill: parent
        anchors.rightMargin: gutter.margin
        preventStealing: true

        // The row under a point of this layer, or -1 outside the rows and in the list's padding.
        function rowAt(x, y) {
            const p = mapToItem(list.contentItem, x, y)
            if (p.x < 0 || p.x > list.rowWidth)
                return -1
            return list.indexAt(p.x, p.y)
        }

        // The rename field takes its own presses.
        function inRenameField(x, y) {
            const p = mapToItem(list.contentItem, x, y)
            const row = list.itemAtIndex(list.indexAt(p.x, p.y)) as FilePanelRow
            return !!row && row.renaming && mapToItem(row, x, y).x >= 8.5 + 15.5 + 7
        }

        onPressed: mouse => {
            if (inRenameField(mouse.x, mouse.y)) {
                mouse.accepted = false
                return
            }
            area.pressed()
            start = Qt.point(mouse.x, mouse.y)
            dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            if (!dragging && Math.hypot(mouse.x - start.x, mouse.y - start.y) < 3)
                return
            dragging = true
            if (marquees)
                area.panel.marquee.drag(start, Qt.point(mouse.x, mouse.y), mouse.modifiers)
        }
        onReleased: {
            if (dragging)
                area.panel.marquee.end()
        }
        onCanceled: {
            if (dragging)
                area.panel.marquee.end()
            dragging = false
        }
        onClicked: mouse => {
            if (dragging)
                return
            const row = rowAt(mouse.x, mouse.y)
            if (row < 0)
                area.panel.clearSelection()
            else
                area.panel.click(row, mouse.modifiers)
        }
        onDoubleClicked: mouse => {
            const row = rowAt(mouse.x, mouse.y)
            if (row >= 0)
                area.panel.doubleClick(row)
        }
    }

    SelectionRectangle {
        objectName: "filePanelMarquee"
        rect: area.panel ? area.panel.marquee.last : Qt.rect(0, 0, 0, 0)
        shown: !!area.panel && area.panel.marquee.shown
    }
}
