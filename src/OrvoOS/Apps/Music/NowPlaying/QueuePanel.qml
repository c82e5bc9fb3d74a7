import QtQuick
import OrvoOS

// Up Next: the songs queued by the user ("Added by You", each removable, all clearable), then at
// most 100 songs of the play order. A click on a row skips there. Rows are known by their place,
// so a song queued twice shows twice.
Flickable {
    id: panel

    property QtObject player

    readonly property var queued: player ? player.upNext : []
    readonly property var upcoming: player ? player.upcoming : []
    readonly property var rows: NowPlayingLayout.upNext(queued.length, upcoming.length,
                                                        player ? player.shuffle : false,
                                                        player ? player.repeatMode !== 0 : false)
    readonly property var fromList: upcoming.slice(rows.queued, rows.queued + rows.fromList)

    contentWidth: width
    contentHeight: content.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    function skip(index) {
        panel.player.skipTo(index)
    }

    Column {
        id: content

        width: panel.width
        spacing: 12

        Text {
            text: Localization.L("Up Next")
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Bold
            color: "white"
        }

        Item {
            visible: panel.rows.queued > 0
            width: parent.width
            height: addedByYou.implicitHeight

            Text {
                id: addedByYou
                text: Localization.L("Added by You")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: PaneStyle.secondaryColor(true)
            }
            PressableStyle {
                objectName: "clearUpNext"
                anchors.right: parent.right
                width: clearLabel.implicitWidth
                height: clearLabel.implicitHeight
                onClicked: panel.player.clearUpNext()
                Text {
                    id: clearLabel
                    text: Localization.L("Clear")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: ControlLook.accent(true)
                }
            }
        }

        Repeater {
            model: panel.queued.length

            QueueRow {
                required property int index
                objectName: "queuedRow"
                width: content.width
                track: panel.queued[index]
                onPlay: panel.skip(index)

                PressableStyle {
                    id: remove
                    objectName: "removeFromUpNext"
                    width: 16
                    height: 16
                    onClicked: panel.player.removeFromUpNext(index)
                    Symbol {
                        anchors.centerIn: parent
                        name: "minus.circle.fill"
                        size: 12
                        color: PaneStyle.secondaryColor(true)
                    }
                    OrvoToolTip {
                        shown: remove.hovering
                        text: Localization.L("Remove from Up Next")
                    }
                }
            }
        }

        Text {
            objectName: "upNextEnd"
            visible: text.length > 0
            text: panel.rows.endText === "Repeating" ? Localization.L("Repeating")
                : panel.rows.endText === "End of queue" ? Localization.L("End of queue") : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(true)
        }

        Text {
            objectName: "upNextListHeading"
            visible: text.length > 0
            topPadding: panel.rows.queued > 0 ? 6 : 0
            text: panel.rows.listHeading === "Shuffled" ? Localization.L("Shuffled")
                : panel.rows.listHeading === "Next from the List" ? Localization.L("Next from the List") : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: PaneStyle.secondaryColor(true)
        }

        Repeater {
            model: panel.fromList.length

            QueueRow {
                required property int index
                objectName: "upcomingRow"
                width: content.width
                track: panel.fromList[index]
                onPlay: panel.skip(panel.rows.queued + index)
            }
        }
    }
}
