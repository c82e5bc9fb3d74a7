import QtQuick
import OrvoOS

// A song list of the library on its card: a click runs the click rule (also each click of a
// double click), a double click plays the song within this list, a right click opens the song
// menu. As tall as all its rows, it makes only those the page shows.
Item {
    id: songList

    property LibraryPageModel model
    property Flickable scroller
    readonly property LibraryRows rows: model.songs
    readonly property real rowHeight: model.numbered ? 44 : 54.5

    implicitHeight: rows.count * rowHeight

    CardBackground {
        anchors.fill: parent
        cornerRadius: 11
        visible: songList.rows.count > 0
    }

    PageSpan {
        id: span

        item: songList
        scroller: songList.scroller
    }

    ListView {
        id: view

        objectName: "songList"
        width: parent.width
        y: span.shownTop
        height: span.shownHeight
        contentY: span.shownTop
        interactive: false
        reuseItems: true
        model: songList.rows

        delegate: Item {
            id: entry

            required property int index
            required property var row
            required property bool selected

            objectName: "songEntry"
            width: view.width
            height: songList.rowHeight

            SongRow {
                objectName: "songRow"
                anchors.fill: parent
                row: entry.row
                selected: entry.selected
            }

            ContextMenuRegion {
                anchors.fill: parent
                items: () => songList.model.songMenu(entry.index)
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onClicked: mouse => songList.model.click(entry.index, !!(mouse.modifiers & Qt.ShiftModifier),
                                                         !!(mouse.modifiers & Qt.ControlModifier))
                onDoubleClicked: mouse => {
                    songList.model.click(entry.index, !!(mouse.modifiers & Qt.ShiftModifier),
                                         !!(mouse.modifiers & Qt.ControlModifier))
                    songList.model.doubleClick(entry.index)
                }
            }
        }
    }
}
