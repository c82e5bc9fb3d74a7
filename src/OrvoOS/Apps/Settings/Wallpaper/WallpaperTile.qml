import QtQuick
import OrvoOS

// One wallpaper to choose: its picture (the "photo" symbol while it has none), an optional badge
// and name, ringed in the accent colour while it is the one in use.
PressableStyle {
    id: tile

    property url source
    // A symbol name for the bottom-left corner; empty shows none.
    property string badge
    // A localisation key; empty shows no name.
    property string name
    property bool selected

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool pictureShown: picture.status === Image.Ready && picture.implicitWidth > 1

    width: 123
    height: column.height
    scale: pressed ? 0.95 : 1

    Column {
        id: column

        spacing: 5

        Item {
            width: 123
            height: 79

            Rectangle {
                x: 2.5
                y: 2.5
                width: 118
                height: 74
                radius: 6
                color: PaneStyle.primaryColor(tile.dark, 0.06)
                clip: true

                Image {
                    id: picture

                    objectName: "tilePicture"
                    anchors.fill: parent
                    source: tile.source
                    sourceSize: Qt.size(236, 148)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: false
                }

                Symbol {
                    anchors.centerIn: parent
                    visible: !tile.pictureShown
                    name: "photo"
                    size: 20
                    color: PaneStyle.secondaryColor(tile.dark)
                }

                Symbol {
                    x: 6
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    visible: tile.badge !== ""
                    name: tile.badge
                    size: 10
                    weight: Font.DemiBold
                    color: "white"
                }
            }

            Rectangle {
                objectName: "tileRing"
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: tile.selected ? 2.5 : 0
                border.color: ControlLook.accent(tile.dark)
            }
        }

        Text {
            visible: tile.name !== ""
            text: Localization.L(tile.name)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: 123
            maximumLineCount: 1
            font.pointSize: 10.5 * 0.75
            color: PaneStyle.primaryColor(tile.dark, 1)
        }
    }
}
