import QtQuick
import OrvoOS

// A row that opens another Settings page: a tinted symbol tile, the title, an optional detail and a
// chevron; the whole row takes the click. `title` and `detail` are localisation keys.
Item {
    id: row

    property string title
    property string detail
    property string symbol
    property color tint
    // The raw value of the page the row opens.
    property string target

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool hover: pointer.containsMouse

    implicitWidth: 12 + 22 + 10 + titleText.implicitWidth + 10 + detailText.implicitWidth + 10 + chevron.width + 12
    implicitHeight: 7.5 + Math.max(22, titleText.implicitHeight) + 7.5
    Accessible.role: Accessible.Button
    Accessible.name: titleText.text

    Rectangle {
        anchors.fill: parent
        color: row.hover ? PaneStyle.primaryColor(row.dark, 0.04) : "transparent"
    }

    Rectangle {
        id: tile

        objectName: "navRowTile"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 4
        antialiasing: true
        color: row.tint

        Symbol {
            anchors.centerIn: parent
            name: row.symbol
            size: 11
            weight: Font.DemiBold
            color: "white"
        }
    }

    Text {
        id: titleText

        objectName: "navRowTitle"
        x: tile.x + tile.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - x - 12 - chevron.width - 10)
        text: Localization.L(row.title)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        color: PaneStyle.primaryColor(row.dark, 1)
    }

    Text {
        id: detailText

        objectName: "navRowDetail"
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, chevron.x - 10 - (titleText.x + titleText.width + 10)))
        visible: row.detail !== ""
        text: Localization.L(row.detail)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(row.dark)
    }

    Symbol {
        id: chevron

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 9.5
        weight: Font.DemiBold
        color: PaneStyle.tertiaryColor(row.dark)
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        onClicked: SystemState.pages.settingsPage = row.target
    }
}
