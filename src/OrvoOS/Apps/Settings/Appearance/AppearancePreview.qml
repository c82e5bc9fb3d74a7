import QtQuick
import OrvoOS

// One appearance sample: the desert by day or by night, ringed in the accent colour when chosen.
PressableStyle {
    id: preview

    // A localisation key.
    property string label
    // The desert picture shown.
    property int picture
    property bool selected

    readonly property bool dark: SystemState.preferences.isDark

    width: 161.5
    height: column.height
    scale: pressed ? 0.94 : 1

    Column {
        id: column

        spacing: 7

        Item {
            width: 161.5
            height: 91
            scale: preview.selected ? 1 : 0.96

            Behavior on scale {
                NumberAnimation {
                    duration: Motion.duration(0.23, 0.7)
                    easing: Motion.easing(0.23, 0.7)
                }
            }

            ShapeShadow {
                anchors.fill: frame
                cornerRadius: 7
                shadowOpacity: 0.15
                shadowRadius: 5
                shadowY: 3
            }

            Rectangle {
                id: frame

                anchors.fill: parent
                radius: 7
                color: PaneStyle.primaryColor(preview.dark, 0.06)
                clip: true

                Image {
                    anchors.fill: parent
                    source: WallpaperPictures.still(preview.picture)
                    sourceSize: Qt.size(323, 182)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
            }

            Rectangle {
                objectName: "previewRing"
                anchors.fill: parent
                radius: 7
                color: "transparent"
                border.width: 3
                border.color: preview.selected ? ControlLook.accent(preview.dark) : "transparent"
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(preview.label)
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: preview.selected ? Font.DemiBold : Font.Normal
            color: PaneStyle.primaryColor(preview.dark, 1)
        }
    }
}
