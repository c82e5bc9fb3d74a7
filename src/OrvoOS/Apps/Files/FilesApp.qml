import QtQuick
import OrvoOS

// The content of the Files window: the sidebar of places and tags beside the content column.
// What is shown, selected and searched lives in the shared FilesModel, so the window follows
// changes made anywhere in the system.
Item {
    id: filesApp

    // A search ends with its window: its walk stops, and the next window starts without it.
    Component.onDestruction: FilesModel.search = ""

    FilesNavigation {
        id: filesNavigation
    }

    FilesSidebar {
        id: sidebar

        model: FilesModel
        tags: TagStore
    }

    FilesShortcuts {
        navigation: filesNavigation
    }

    SidebarAppLayout {
        id: layout

        anchors.fill: parent
        title: "app.files"
        items: sidebar.items
        selection: sidebar.selection
        dropFolder: id => sidebar.dropFolder(id)
        sidebarMenu: id => sidebar.menu(id)
        onRowSelected: id => sidebar.select(id)

        Column {
            id: contentColumn

            anchors.fill: parent

            FilesToolbar {
                objectName: "filesToolbar"
                x: 12
                width: parent.width - 24
                height: 43
                colors: layout.colors
                navigation: filesNavigation
            }

            FilesDivider {
                width: parent.width
                colors: layout.colors
            }

            // Made only while the Trash shows.
            Loader {
                id: trashBar

                width: parent.width
                active: sidebar.showsTrash
                visible: active
                sourceComponent: TrashBar {
                    objectName: "filesTrashBar"
                    colors: layout.colors
                }
            }

            FilesContentArea {
                objectName: "filesContentArea"
                width: parent.width
                height: contentColumn.height - 43 - 1 - (trashBar.visible ? trashBar.height : 0) - 1 - 22
                colors: layout.colors
            }

            FilesDivider {
                width: parent.width
                colors: layout.colors
            }

            FilesPathBar {
                objectName: "filesPathBar"
                width: parent.width
                colors: layout.colors
                navigation: filesNavigation
            }
        }

        // Quick Look and, above it, Get Info lie over the content column.
        ScaleFadeLoader {
            id: preview
            anchors.fill: parent
            value: FilesView.preview
            spring: Springs.itemPanel
            sourceComponent: FilePreview {
                item: preview.held
                onClose: FilesView.preview = undefined
            }
        }

        ScaleFadeLoader {
            id: info
            anchors.fill: parent
            value: FilesView.info
            spring: Springs.itemPanel
            sourceComponent: InfoPanel {
                item: info.held
                onClose: FilesView.info = undefined
            }
        }
    }

    ScaleFadeLoader {
        id: tagRename
        anchors.fill: parent
        value: FilesView.renamingTag
        spring: Springs.itemPanel
        sourceComponent: RenameTagPanel {
            tag: tagRename.held
        }
    }

    QuickLookKey {}
}
