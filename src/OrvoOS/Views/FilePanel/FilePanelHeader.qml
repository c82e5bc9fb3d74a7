import QtQuick
import OrvoOS

// The list's column header: Name, Size, Kind and Date Modified, in the rows' column widths. It
// does not sort.
Item {
    id: header

    property SidebarPalette colors

    implicitHeight: 22

    Row {
        x: 10
        width: parent.width - 20
        height: parent.height

        component Title: Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            font.pointSize: 9.5 * 0.75
            font.weight: Font.DemiBold
            color: header.colors.secondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Title {
            objectName: "filePanelColumnTitle"
            width: parent.width - 59.5 - 13.5 - 93.5 - 127.5
            leftPadding: 29
            text: Localization.L("Name")
        }
        Title {
            objectName: "filePanelColumnTitle"
            width: 59.5
            horizontalAlignment: Text.AlignRight
            text: Localization.L("Size")
        }
        Title {
            objectName: "filePanelColumnTitle"
            width: 13.5 + 93.5
            leftPadding: 13.5
            text: Localization.L("Kind")
        }
        Title {
            objectName: "filePanelColumnTitle"
            width: 127.5
            text: Localization.L("Date Modified")
        }
    }

    FilePanelDivider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        colors: header.colors
        strength: 0.6
    }
}
