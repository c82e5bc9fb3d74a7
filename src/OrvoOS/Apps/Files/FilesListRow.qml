import QtQuick
import OrvoOS

// One item of the list: its small icon and its name, on alternating stripes.
Rectangle {
    id: row

    required property url url
    required property string name
    property bool striped: false
    property SidebarPalette colors

    height: 22
    color: striped ? Qt.rgba(colors.primary.r, colors.primary.g, colors.primary.b, 0.075) : "transparent"

    Row {
        x: 10 + 8.5
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20 - 8.5
        spacing: 7

        FileIconItem {
            anchors.verticalCenter: parent.verticalCenter
            width: 15.5
            height: 15.5
            url: row.url
        }

        Text {
            objectName: "filesRowName"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 15.5 - 7
            text: Localization.L(row.name)
            elide: Text.ElideRight
            font.pointSize: row.colors.points(10)
            color: row.colors.primary
        }
    }
}
