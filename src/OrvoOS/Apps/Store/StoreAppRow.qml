import QtQuick
import OrvoOS

// One app of the Applications page: icon, name and line, and its OPEN button. Texts come looked
// up already. A divided row draws a hairline above it, starting past the icon.
Item {
    id: row

    property string app
    property string name
    property string line
    property bool divided
    readonly property bool dark: SystemState.preferences.isDark
    readonly property real iconSize: 34

    signal open()

    objectName: "storeAppRow_" + app
    height: Math.max(iconSize, texts.height) + 17

    Rectangle {
        visible: row.divided
        x: 12 + row.iconSize + 10
        width: parent.width - x
        height: 1
        color: PaneStyle.primaryColor(row.dark, 0.1)
    }

    AppIcon {
        id: icon

        x: 12
        anchors.verticalCenter: parent.verticalCenter
        app: row.app
        size: row.iconSize
    }

    Column {
        id: texts

        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: openButton.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(row.dark, 1)
        }
        Text {
            width: parent.width
            text: row.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(row.dark)
        }
    }

    PillButton {
        id: openButton

        objectName: "storeOpen_" + row.app
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        title: "OPEN"
        onClicked: row.open()
    }
}
