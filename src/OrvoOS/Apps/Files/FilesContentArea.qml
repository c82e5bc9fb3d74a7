import QtQuick
import OrvoOS

// The middle of the Files window: the visible items of the shared model as an icon grid or a
// list, the reason when there is nothing to show, and the error of a folder that can't be opened.
Item {
    id: area

    property SidebarPalette colors

    readonly property bool iconView: FilesModel.viewMode === "icons"
    readonly property bool nothingToShow: FilesModel.visibleItems.count === 0 && FilesModel.error === ""
                                          && !FilesModel.loading

    Text {
        objectName: "filesEmptyText"
        anchors.centerIn: parent
        visible: area.nothingToShow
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
        readonly property int columns: Math.max(1, Math.floor((width - 24 + 5) / 105))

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
        model: area.iconView ? FilesModel.visibleItems : null

        delegate: Item {
            required property url url
            required property string name

            width: grid.cellWidth
            height: grid.cellHeight

            FilesIconCell {
                x: (parent.width - 5 - width) / 2
                url: parent.url
                name: parent.name
                colors: area.colors
            }
        }
    }

    ListView {
        id: list

        objectName: "filesList"
        anchors.fill: parent
        visible: !area.iconView
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: area.iconView ? null : FilesModel.visibleItems

        delegate: FilesListRow {
            required property int index

            width: list.width
            striped: index % 2 === 1
            colors: area.colors
        }
    }

    Column {
        objectName: "filesErrorView"
        anchors.centerIn: parent
        visible: FilesModel.error !== ""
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
            font.pointSize: area.colors.points(12)
            font.weight: Font.DemiBold
            color: area.colors.primary
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 306)
            text: Localization.L(FilesModel.error)
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pointSize: area.colors.points(9.5)
            color: area.colors.secondary
        }
    }
}
