import QtQuick
import OrvoOS

// The frame of an app organised around a sidebar: a fixed 187-wide sidebar (title, optional search
// field, rows grouped under optional headers, optional footer) and the app's content beside it.
// It keeps no state: the caller owns the selection and the search text and hears about edits
// through rowSelected and searchEdited. Rows take context menus and dropped files only when the
// caller supplies sidebarMenu and dropFolder.
Item {
    id: layout

    property string title
    // SidebarItem values; ids must be unique.
    property var items: []
    property var selection
    // Leave undefined for no search field.
    property var searchText
    property Component footer
    // Optional provider keyed by a row's id: the folder the row accepts dropped files into
    // (nothing or an empty URL: not a drop target).
    property var dropFolder: null
    // Optional provider keyed by a row's id: the row's context menu, asked for each time it opens
    // (a MenuScript body or a menuItems value). None: rows have no menu.
    property var sidebarMenu: null
    property bool windowActive: WindowEnvironment.windowActive

    default property alias content: contentPane.data

    // The menu of the row at a point of an item, none between rows.
    function rowMenu(item, position) {
        const inRows = item.mapToItem(rows, position.x, position.y)
        const entry = rows.childAt(inRows.x, inRows.y)
        if (!entry)
            return []
        const inEntry = rows.mapToItem(entry, inRows.x, inRows.y)
        const row = entry.childAt(inEntry.x, inEntry.y)
        return row && row.objectName === "sidebarRow" ? layout.sidebarMenu(entry.modelData.id) : []
    }

    signal rowSelected(var id)
    signal searchEdited(string text)

    readonly property alias rowList: rowList
    // The frame's colours for the current appearance, for the content to share.
    readonly property alias colors: sidebarColors

    Rectangle {
        id: sidebar

        width: 187
        height: parent.height
        color: sidebarColors.sidebarPane

        Column {
            id: sidebarColumn

            x: 8.5
            width: parent.width - 17
            height: parent.height
            spacing: 3.5

            Text {
                id: titleText

                width: parent.width
                topPadding: 39
                bottomPadding: 8.5
                leftPadding: 8.5
                rightPadding: 8.5
                text: Localization.L(layout.title)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: sidebarColors.points(17)
                font.bold: true
                color: sidebarColors.primary
            }

            // Made only for a frame that searches.
            Loader {
                id: searchField

                width: parent.width
                active: layout.searchText !== undefined
                visible: active
                sourceComponent: SidebarSearchField {
                    objectName: "sidebarSearch"
                    text: layout.searchText === undefined ? "" : layout.searchText
                    colors: sidebarColors
                    onEdited: text => layout.searchEdited(text)
                }
            }

            Flickable {
                id: rowList

                width: parent.width
                height: parent.height - titleText.height - (searchField.visible ? searchField.height + parent.spacing : 0)
                        - footerLoader.height - 2 * parent.spacing
                contentWidth: width
                contentHeight: rows.height + 14
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height

                Column {
                    id: rows

                    width: parent.width
                    spacing: 3.5

                    Repeater {
                        model: layout.items

                        delegate: Column {
                            id: sidebarEntry

                            required property var modelData

                            width: rows.width
                            spacing: 3.5

                            // Made only above the first row of a group.
                            Loader {
                                width: parent.width
                                active: sidebarEntry.modelData.header !== ""
                                visible: active
                                sourceComponent: SidebarHeader {
                                    objectName: "sidebarHeader"
                                    key: sidebarEntry.modelData.header
                                    colors: sidebarColors
                                }
                            }

                            SidebarRow {
                                objectName: "sidebarRow"
                                width: parent.width
                                item: modelData
                                selected: modelData.isSelected(layout.selection)
                                windowActive: layout.windowActive
                                colors: sidebarColors
                                dropFolder: layout.dropFolder ? layout.dropFolder(modelData.id) : ""
                                onClicked: layout.rowSelected(modelData.id)
                            }
                        }
                    }
                }
            }

            Loader {
                id: footerLoader

                width: parent.width
                sourceComponent: layout.footer
                height: item ? item.implicitHeight + 8.5 : 0
            }
        }

        // One menu region for every row: the row under the pointer is found from the list's layout
        // when the menu opens.
        Loader {
            x: sidebarColumn.x + rowList.x
            y: sidebarColumn.y + rowList.y
            width: rowList.width
            height: rowList.height
            active: typeof layout.sidebarMenu === "function"
            sourceComponent: ContextMenuRegion {
                id: rowMenus

                items: () => layout.rowMenu(rowMenus, rowPointer.point.position)

                HoverHandler {
                    id: rowPointer
                }
            }
        }

        Rectangle {
            anchors.right: parent.right
            width: 0.5
            height: parent.height
            color: sidebarColors.hairline
        }
    }

    Rectangle {
        id: contentPane

        x: sidebar.width
        width: layout.width - sidebar.width
        height: layout.height
        color: sidebarColors.windowPane
    }

    // Declared last: a tree torn down from above drops its children in the order they came, so
    // the rows and panes that read these colours go before them.
    SidebarPalette {
        id: sidebarColors

        dark: SystemState.preferences.isDark
    }
}
