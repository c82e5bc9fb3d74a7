import QtQuick
import OrvoOS

// The one row shape of settings panes: an optional symbol tile, a title with an optional detail
// line, and the row's control (its children) at the trailing end. `title` and `detail` are
// localisation keys; the texts wrap within the room the control leaves. No background or separator.
Item {
    id: row

    property string title
    property string detail
    // Name of the symbol shown in a tile at the row's start; empty shows no tile.
    property string symbol
    default property alias trailing: trailingHolder.data

    readonly property bool dark: KitAppearance.dark
    readonly property real textX: 12 + (symbol !== "" ? 24 + 10 : 0)
    // The text column, a flexible space of at least 10 and the control, 10 apart.
    readonly property real trailingRoom: trailingHolder.width > 0 ? 10 + 10 + 10 + trailingHolder.width : 10 + 10

    implicitWidth: textX + Math.max(titleText.implicitWidth, detailText.visible ? detailText.implicitWidth : 0)
                   + trailingRoom + 12
    implicitHeight: 8.5 + Math.max(symbol !== "" ? 24 : 0, texts.height, trailingHolder.height) + 8.5

    Rectangle {
        objectName: "settingTile"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        radius: 5
        antialiasing: true
        visible: row.symbol !== ""
        gradient: ColorGradient { base: ControlLook.accent(row.dark) }

        Symbol {
            anchors.centerIn: parent
            name: row.symbol
            size: 13
            weight: Font.DemiBold
            color: "white"
        }
    }

    Column {
        id: texts

        objectName: "settingTexts"
        x: row.textX
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, row.width - row.textX - row.trailingRoom - 12)
        spacing: 2

        Text {
            id: titleText

            objectName: "settingTitle"
            width: parent.width
            text: Localization.L(row.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(row.dark, 1)
        }

        Text {
            id: detailText

            objectName: "settingDetail"
            width: parent.width
            visible: row.detail !== ""
            text: Localization.L(row.detail)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: 9.5 * 0.75
            color: PaneStyle.secondaryColor(row.dark)
        }
    }

    Item {
        id: trailingHolder

        objectName: "settingTrailing"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
