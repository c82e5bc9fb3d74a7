import QtQuick
import QtQuick.Layouts
import OrvoOS

// What command and submenu rows share: a leading column, the title (at most 320 points wide), a
// flexible space of at least 17 points and a trailing part, white on the accent colour when
// highlighted.
Item {
    id: row

    property string title
    // A name, shown as it is rather than looked up.
    property bool plainTitle: false
    property bool highlighted: false
    property real leadingWidth: 8.5
    property alias leading: leadingColumn.data
    property alias trailing: trailingPart.data
    readonly property color foreground: highlighted ? "white" : Materials.primary(SystemState.preferences.isDark)
    readonly property bool hovered: hover.hovered
    signal entered()

    implicitWidth: content.implicitWidth + 12
    implicitHeight: content.implicitHeight + 7
    width: parent ? parent.width : implicitWidth

    Rectangle {
        objectName: "rowHighlight"
        anchors.fill: parent
        radius: 4
        color: row.highlighted ? ControlLook.accent(SystemState.preferences.isDark) : "transparent"
    }

    RowLayout {
        id: content
        x: 6
        y: 3.5
        width: row.width - 12
        spacing: 5

        Item {
            id: leadingColumn
            Layout.preferredWidth: row.leadingWidth
            Layout.preferredHeight: titleText.implicitHeight
        }
        Text {
            id: titleText
            objectName: "rowTitle"
            text: row.plainTitle ? row.title : Localization.L(row.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: row.foreground
            maximumLineCount: 1
            // A name may be 255 bytes long: its start and its end stay, and the menu stays narrow.
            elide: Text.ElideMiddle
            Layout.maximumWidth: 320
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 17
            Layout.preferredWidth: 17
        }
        Item {
            id: trailingPart
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }
    }

    HoverHandler {
        id: hover
        onHoveredChanged: if (hovered) row.entered()
    }
}
