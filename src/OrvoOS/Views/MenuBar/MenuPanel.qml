import QtQuick
import QtQuick.Controls
import OrvoOS

// The frosted panel of every dropdown: a column of rows, at least 187 points wide and as wide as
// its widest row. With a finite maximum height a taller column scrolls inside the panel.
Item {
    id: panel

    property real maxHeight: Infinity
    property real cornerRadius: 7
    default property alias rows: column.data

    readonly property real contentHeight: column.implicitHeight + 8
    readonly property bool scrolls: isFinite(maxHeight) && contentHeight > maxHeight

    // Rows fill the column's width, so the widest row's own wish sets the panel's width.
    readonly property real rowsWidth: {
        let widest = 0
        for (let i = 0; i < column.children.length; ++i)
            widest = Math.max(widest, column.children[i].implicitWidth)
        return widest
    }

    implicitWidth: Math.max(187, rowsWidth + 8)
    implicitHeight: isFinite(maxHeight) ? Math.min(maxHeight, contentHeight) : contentHeight

    // The drop shadow, under the clipped body.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        radius: panel.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.22)
        opacity: 0.6
    }

    Item {
        id: body
        anchors.fill: parent
        clip: true

        MenuBlur { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            contentHeight: panel.contentHeight
            interactive: panel.scrolls
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: panel.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

            Column {
                id: column
                x: 4
                y: 4
                width: panel.width - 8
                spacing: 1
            }
        }
    }

    // One device pixel of rim, bright at the top and fading downwards.
    Rectangle {
        anchors.fill: parent
        radius: panel.cornerRadius
        color: "transparent"
        border.width: 1 / Screen.devicePixelRatio
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }
}
