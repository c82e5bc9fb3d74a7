import QtQuick
import OrvoOS

// The floating card of a song's details over a dimmed area: the header shows the song as the
// library knows it, the body what the details store holds for it. A click on the dimmed area runs
// `close`; clicks on the card do not. The opener loads the song; a new song while open loads again.
Item {
    id: panel

    // A song map (id, title, artist, artwork).
    property var track: ({})
    property SongInfoStore store: SongInfoStore
    signal close()

    readonly property color secondary: PaneStyle.secondaryColor(true)

    SongInfoPanelModel {
        id: details

        store: panel.store
        track: panel.track
    }

    Rectangle {
        objectName: "songInfoDim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)

        MouseArea {
            anchors.fill: parent
            onClicked: panel.close()
        }
    }

    ShapeShadow {
        anchors.fill: card
        cornerRadius: 11
        shadowOpacity: 0.35
        shadowRadius: 20
        shadowY: 10
    }

    Rectangle {
        id: card

        objectName: "songInfoCard"
        anchors.centerIn: parent
        width: 380
        height: column.height
        radius: 11
        color: Qt.rgba(0.16, 0.16, 0.16, 0.92)
        border.width: 0.6
        border.color: Qt.rgba(1, 1, 1, 0.12)

        // Clicks on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column

            width: parent.width

            Item {
                width: parent.width
                height: 54 + 28

                Artwork {
                    id: headerCover

                    x: 14
                    y: 14
                    width: 54
                    height: 54
                    track: panel.track
                    radius: 6.5
                }

                Column {
                    x: headerCover.x + headerCover.width + 12
                    anchors.verticalCenter: headerCover.verticalCenter
                    width: closeButton.x - x - 12
                    spacing: 2

                    ScrollingTitle {
                        objectName: "songInfoTitle"
                        width: parent.width
                        text: panel.track.title || ""
                        size: 15
                        weight: Font.Bold
                        color: "white"
                    }

                    ScrollingTitle {
                        width: parent.width
                        text: panel.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist")
                                                                      : (panel.track.artist || "")
                        size: 11
                        color: panel.secondary
                    }
                }

                PanelCloseButton {
                    id: closeButton

                    objectName: "songInfoClose"
                    x: parent.width - width - 14
                    anchors.verticalCenter: headerCover.verticalCenter
                    onClicked: panel.close()
                }
            }

            Rectangle {
                width: parent.width
                height: 0.5
                color: Qt.rgba(1, 1, 1, 0.5 * 0.2)
            }

            Item {
                width: parent.width
                height: content.height + 28

                Loader {
                    id: content

                    x: 14
                    y: 14
                    width: parent.width - 28
                    sourceComponent: details.state === "loaded" ? loadedContent : waitingContent
                }
            }
        }
    }

    Component {
        id: waitingContent

        Item {
            height: Math.max(80, waitingRow.height)

            Row {
                id: waitingRow

                anchors.centerIn: parent
                spacing: 8
                visible: details.state === "loading"

                ProgressSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Localization.L("Looking up song details…")
                    textFormat: Text.PlainText
                    font.pointSize: 11 * 0.75
                    color: panel.secondary
                }
            }

            Text {
                objectName: "songInfoMessage"
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: details.state === "failed"
                text: details.message
                textFormat: Text.PlainText
                font.pointSize: 11 * 0.75
                color: panel.secondary
            }
        }
    }

    Component {
        id: loadedContent

        Column {
            spacing: 7

            Repeater {
                model: details.rows

                delegate: SongInfoRow {
                    required property var modelData

                    width: parent.width
                    label: modelData.label
                    value: modelData.value
                }
            }

            Column {
                width: parent.width
                spacing: 7
                visible: details.credits.length > 0

                Rectangle {
                    width: parent.width
                    height: 6.5
                    color: "transparent"

                    Rectangle {
                        y: 3
                        width: parent.width
                        height: 0.5
                        color: Qt.rgba(1, 1, 1, 0.4 * 0.2)
                    }
                }

                Text {
                    text: Localization.L("Credits")
                    textFormat: Text.PlainText
                    font.pointSize: 11 * 0.75
                    font.weight: Font.DemiBold
                    color: "white"
                }

                Flickable {
                    objectName: "songInfoCredits"
                    width: parent.width
                    height: Math.min(180, creditColumn.height)
                    contentHeight: creditColumn.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: creditColumn

                        width: parent.width
                        spacing: 6

                        Repeater {
                            model: details.credits

                            delegate: SongInfoRow {
                                required property var modelData

                                width: creditColumn.width
                                label: modelData.label
                                value: modelData.value
                            }
                        }
                    }
                }
            }

            Row {
                topPadding: 4
                spacing: 14

                Text {
                    visible: details.appleMusicURL.toString() !== ""
                    text: Localization.L("Apple Music")
                    textFormat: Text.PlainText
                    font.pointSize: 11 * 0.75
                    font.weight: Font.Medium
                    color: ControlLook.accent(true)

                    TapHandler {
                        onTapped: Qt.openUrlExternally(details.appleMusicURL)
                    }
                }

                Text {
                    visible: details.discogsURL.toString() !== ""
                    text: Localization.L("Discogs")
                    textFormat: Text.PlainText
                    font.pointSize: 11 * 0.75
                    font.weight: Font.Medium
                    color: ControlLook.accent(true)

                    TapHandler {
                        onTapped: Qt.openUrlExternally(details.discogsURL)
                    }
                }
            }

            Text {
                topPadding: 2
                text: Localization.L("Sources: iTunes Search API, MusicBrainz, Discogs")
                textFormat: Text.PlainText
                font.pointSize: 9 * 0.75
                color: PaneStyle.tertiaryColor(true)
            }
        }
    }
}
