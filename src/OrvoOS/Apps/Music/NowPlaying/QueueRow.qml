import QtQuick
import OrvoOS

// One song of Up Next: its cover, title and artist as a button that plays it, and whatever the
// panel puts at its trailing end. Hovering shows a play glyph on the cover and a faint highlight
// that reaches 5 points past the column on both sides.
Item {
    id: row

    property var track: ({})
    default property alias trailing: trailingSlot.data
    signal play()

    implicitHeight: 40

    Rectangle {
        x: -5
        width: row.width + 10
        height: row.height
        radius: 7
        color: hover.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        Behavior on color {
            ColorAnimation { duration: Motion.duration(0.15, 1); easing: Motion.easing(0.15, 1) }
        }
    }

    HoverHandler {
        id: hover
    }

    PressableStyle {
        id: button

        objectName: "queueRowButton"
        width: row.width - trailingSlot.width - (trailingSlot.width > 0 ? 9 : 0)
        height: row.height
        scale: pressed ? 0.98 : 1
        onClicked: row.play()

        Artwork {
            id: cover
            y: 3
            width: 34
            height: 34
            radius: 4.5
            track: row.track

            Rectangle {
                anchors.fill: parent
                radius: 4.5
                color: Qt.rgba(0, 0, 0, 0.35)
                opacity: hover.hovered ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Motion.duration(0.15, 1); easing: Motion.easing(0.15, 1) }
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "play.fill"
                    size: 12
                    color: "white"
                }
            }
        }

        Column {
            x: cover.width + 9
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 6
            spacing: 1

            Text {
                objectName: "queueRowTitle"
                width: parent.width
                text: row.track.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: 11.5 * 0.75
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                width: parent.width
                text: row.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist") : (row.track.artist || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 10
                color: PaneStyle.secondaryColor(true)
            }
        }

        OrvoToolTip {
            shown: button.hovering
            text: Localization.L("Play")
        }
    }

    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
