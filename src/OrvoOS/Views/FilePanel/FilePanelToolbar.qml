import QtQuick
import OrvoOS

// The panel's toolbar: history, the folder pop-up between two spaces that move the window, and
// the search field.
Item {
    id: toolbar

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent

    implicitHeight: 44

    Row {
        id: items
        x: 12
        width: parent.width - 24
        height: parent.height
        spacing: 8.5

        readonly property real spacerWidth: Math.max(0, (width - history.width - popUp.width - search.width - 4 * spacing) / 2)

        Item {
            id: history
            anchors.verticalCenter: parent.verticalCenter
            width: buttons.width + 5
            height: buttons.height + 5

            HeaderCapsule {
                anchors.fill: parent
                dark: toolbar.colors.dark
            }

            Row {
                id: buttons
                x: 2.5
                y: 2.5

                GlassIconBody {
                    objectName: "filePanelBack"
                    diameter: 20
                    symbol: "chevron.left"
                    symbolSize: 9.5
                    enabled: !!toolbar.panel && toolbar.panel.canGoBack
                    onClicked: toolbar.panel.goBack()
                }
                GlassIconBody {
                    objectName: "filePanelForward"
                    diameter: 20
                    symbol: "chevron.right"
                    symbolSize: 9.5
                    enabled: !!toolbar.panel && toolbar.panel.canGoForward
                    onClicked: toolbar.panel.goForward()
                }
            }
        }

        PanelDragArea {
            objectName: "filePanelDragSpacer"
            anchors.verticalCenter: parent.verticalCenter
            width: items.spacerWidth
            height: 32
        }

        OrvoMenuButton {
            id: popUp
            objectName: "filePanelFolderPopUp"
            anchors.verticalCenter: parent.verticalCenter
            width: 204
            height: 24
            items: () => toolbar.panel.ancestorMenu()

            HeaderCapsule {
                anchors.fill: parent
                dark: toolbar.colors.dark
            }

            Symbol {
                id: folderSymbol
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "folder.fill"
                size: 11
                color: toolbar.accent
            }

            Text {
                objectName: "filePanelFolderName"
                anchors.left: folderSymbol.right
                anchors.leftMargin: 5
                anchors.right: chevrons.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: toolbar.panel ? toolbar.panel.currentName : ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.pixelSize: 11
                font.weight: Font.Medium
                color: toolbar.colors.primary
            }

            Symbol {
                id: chevrons
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.up.chevron.down"
                size: 7.5
                color: toolbar.colors.primary
            }
        }

        PanelDragArea {
            anchors.verticalCenter: parent.verticalCenter
            width: items.spacerWidth
            height: 32
        }

        Item {
            id: search
            anchors.verticalCenter: parent.verticalCenter
            width: 136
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
                objectName: "filePanelSearch"
                anchors.left: glass.right
                anchors.leftMargin: 4
                anchors.right: parent.right
                anchors.rightMargin: 8.5
                height: parent.height
                prompt: "Search"
                text: toolbar.panel ? toolbar.panel.search : ""
                font.pixelSize: 10
                clearsOnEscape: true
                // Escape clears a search that is not empty before it can cancel the panel.
                onEdited: text => toolbar.panel.search = text
            }
        }
    }
}
