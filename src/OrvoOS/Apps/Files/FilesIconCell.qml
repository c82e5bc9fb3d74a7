import QtQuick
import OrvoOS

// One item of the icon grid: its icon on a tile and its name below.
Column {
    id: cell

    property url url
    property string name
    property SidebarPalette colors

    // A name without white space stays on one line, shortened in the middle.
    readonly property bool wraps: /\s/.test(name)

    width: 85
    height: 88.5
    spacing: 4

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 49.5 + 7
        height: width

        FileIconItem {
            anchors.centerIn: parent
            width: 49.5
            height: 49.5
            url: cell.url
        }
    }

    Text {
        objectName: "filesCellName"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 85)
        leftPadding: 4
        rightPadding: 4
        topPadding: 1
        bottomPadding: 1
        text: Localization.L(cell.name)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: cell.wraps ? Text.Wrap : Text.NoWrap
        maximumLineCount: cell.wraps ? 2 : 1
        elide: Text.ElideMiddle
        font.pointSize: cell.colors.points(9.5)
        color: cell.colors.primary
    }
}
