import QtQuick
import OrvoOS

// The strip at the top of the Files content column, level with the title bar: history, the
// folder's title and count, the view choice and the search field.
TitleBarRow {
    id: toolbar

    property SidebarPalette colors
    property FilesNavigation navigation

    Row {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        spacing: 8.5

        Item {
            objectName: "filesHistory"
            anchors.verticalCenter: parent.verticalCenter
            width: history.width + 4
            height: history.height + 4

            HeaderCapsule {
                anchors.fill: parent
                dark: toolbar.colors.dark
            }

            Row {
                id: history

                x: 2
                y: 2

                GlassIconBody {
                    objectName: "filesBack"
                    diameter: 20
                    symbol: "chevron.left"
                    symbolSize: 9.5
                    enabled: FilesModel.canGoBack
                    onClicked: FilesModel.back()
                }
                GlassIconBody {
                    objectName: "filesForward"
                    diameter: 20
                    symbol: "chevron.right"
                    symbolSize: 9.5
                    enabled: FilesModel.canGoForward
                    onClicked: FilesModel.forward()
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "filesTitle"
                // The name as shown: standard folders already read in the interface's language.
                text: FilesModel.displayName(FilesModel.current)
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pointSize: toolbar.colors.points(12)
                font.weight: Font.DemiBold
                color: toolbar.colors.primary
            }
            Text {
                objectName: "filesCount"
                text: toolbar.navigation.countText(FilesModel.visibleItems.count, FilesModel.search, FilesModel.current)
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pointSize: toolbar.colors.points(8.5)
                color: toolbar.colors.secondary
            }
        }
    }

    trailing: [
        GlassSegmented {
            objectName: "filesViewMode"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            icons: true
            options: [{ value: "icons", title: "square.grid.2x2" }, { value: "list", title: "list.bullet" }]
            selection: FilesView.viewMode
            onSelected: value => FilesView.viewMode = value
        },
        Item {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            implicitWidth: 144.5
            width: 144.5
            height: 24

            HeaderCapsule {
                anchors.fill: parent
                dark: toolbar.colors.dark
            }

            Symbol {
                id: glass

                x: 8.5
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 9.5
                color: toolbar.colors.secondary
            }

            OrvoTextField {
                objectName: "filesSearch"
                anchors.left: glass.right
                anchors.leftMargin: 4
                anchors.right: parent.right
                anchors.rightMargin: 8.5
                height: parent.height
                prompt: "Search"
                text: FilesModel.search
                font.pointSize: toolbar.colors.points(10)
                clearsOnEscape: true
                onEdited: text => FilesModel.search = text
            }
        }
    ]
}
