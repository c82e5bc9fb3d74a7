import QtQuick
import OrvoOS

// The content of the Files window: the sidebar of places and tags beside the content column.
// What is shown, selected and searched lives in the shared FilesModel, so the window follows
// changes made anywhere in the system.
Item {
    id: filesApp

    // A search ends with its window: its walk stops, and the next window starts without it.
    Component.onDestruction: FilesModel.search = ""

    FilesSidebar {
        id: sidebar

        model: FilesModel
        tags: TagStore
    }

    SidebarAppLayout {
        id: layout

        anchors.fill: parent
        title: "File"
        items: sidebar.items
        selection: sidebar.selection
        dropFolder: id => sidebar.dropFolder(id)
        sidebarMenu: id => sidebar.menu(id)
        onRowSelected: id => sidebar.select(id)

        Column {
            id: contentColumn

            anchors.fill: parent

            // The toolbar's place in the window's title-bar row.
            Item {
                width: parent.width
                height: 43
            }

            FilesDivider {
                width: parent.width
                colors: layout.colors
            }

            TrashBar {
                id: trashBar

                objectName: "filesTrashBar"
                width: parent.width
                visible: sidebar.showsTrash
                colors: layout.colors
            }

            FilesContentArea {
                objectName: "filesContentArea"
                width: parent.width
                height: contentColumn.height - 43 - 1 - (trashBar.visible ? trashBar.height : 0)
                colors: layout.colors
            }
        }

        // Get Info and Quick Look lie over the content column.
        Loader {
            anchors.fill: parent
            active: FilesModel.info !== undefined
            sourceComponent: InfoPanel {
                item: FilesModel.info
                onClose: FilesModel.info = undefined
            }
        }

        Loader {
            anchors.fill: parent
            active: FilesModel.preview !== undefined
            sourceComponent: FilePreview {
                item: FilesModel.preview
                onClose: FilesModel.preview = undefined
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: FilesModel.renamingTag !== ""
        sourceComponent: RenameTagPanel {
            tag: FilesModel.renamingTag
        }
    }

    QuickLookKey {}
}
