import QtQuick
import QtQuick.Controls
import OrvoOS

// The frosted panel of every dropdown: a column of rows, at least 187 points wide and as wide as
// its widest row. With a finite maximum height a taller column scrolls inside the panel.
Item {
    id: panel

    property real maxHeight: Infinity
    property real cornerRadius: 7
    // What the panel frosts over: an item behind it, never one of its ancestors; none for a plain fill.
    property Item backdrop: null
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

    // The software renderer runs no shaders: there the body keeps square corners and a flat rim.
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
    // One device pixel.
    readonly property real hairline: 1 / (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 2)

    implicitWidth: Math.max(187, rowsWidth + 8)
    implicitHeight: isFinite(maxHeight) ? Math.min(maxHeight, contentHeight) : contentHeight

    RestingShadow {
        anchors.fill: parent
        cornerRadius: panel.cornerRadius
        shadowOpacity: 0.22
        shadowRadius: 15.5 / 2
        shadowY: 8
    }

    Item {
        id: body
        anchors.fill: parent
        clip: !panel.shaded

        MenuBlur {
            anchors.fill: parent
            source: panel.backdrop
        }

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

    // Draws the body clipped at its rounded corners, with the rim lightened inside the edge.
    ShaderEffect {
        anchors.fill: parent
        visible: panel.shaded
        property var source: ShaderEffectSource {
            sourceItem: body
            hideSource: panel.shaded
            live: true
        }
        property size size: Qt.size(width, height)
        property real radius: panel.cornerRadius
        property real rim: panel.hairline
        fragmentShader: "qrc:/OrvoOS/Views/MenuBar/menupanel.frag.qsb"
    }

    Rectangle {
        visible: !panel.shaded
        anchors.fill: parent
        color: "transparent"
        border.width: panel.hairline
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
}
