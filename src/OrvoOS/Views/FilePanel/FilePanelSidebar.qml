import QtQuick
import OrvoOS

// The panel's sidebar: the standard folders of the private disk under Favourites, then the disks
// under Locations (the host's disk only when the request may browse it).
Rectangle {
    id: sidebar

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent

    implicitWidth: 153
    color: PaneStyle.primaryColor(colors.dark, 0.03)

    Flickable {
        anchors.fill: parent
        anchors.leftMargin: 7
        anchors.rightMargin: 7
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 2
            bottomPadding: 10

            FilePanelSectionTitle {
                width: parent.width
                key: "Favourites"
                topPadding: 12
                colors: sidebar.colors
            }

            Repeater {
                model: sidebar.panel ? sidebar.panel.places : []

                FilePanelSideRow {
                    required property var modelData
                    objectName: "filePanelPlace"
                    width: column.width
                    title: modelData.title
                    symbol: modelData.symbol
                    folder: modelData.url
                    selected: !!sidebar.panel && sidebar.panel.current.toString() === modelData.url.toString()
                    colors: sidebar.colors
                    accent: sidebar.accent
                    onClicked: sidebar.panel.go(modelData.url)
                }
            }

            FilePanelSectionTitle {
                width: parent.width
                key: "Locations"
                topPadding: 10
                colors: sidebar.colors
            }

            Repeater {
                model: sidebar.panel ? sidebar.panel.locations : []

                FilePanelSideRow {
                    required property var modelData
                    objectName: "filePanelLocation"
                    width: column.width
                    title: modelData.title
                    symbol: modelData.symbol
                    folder: modelData.url
                    selected: !!sidebar.panel && sidebar.panel.current.toString() === modelData.url.toString()
                    colors: sidebar.colors
                    accent: sidebar.accent
                    onClicked: sidebar.panel.go(modelData.url)
                }
            }
        }
    }
}
