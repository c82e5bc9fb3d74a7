import QtQuick
import OrvoOS

// An artist's page: the banner with the artist's picture (else a blurred cover), the name and the
// Shuffle, Play and favourite buttons, the first ten songs in title order in two columns with
// "Show All" when there are more, and the albums that hold the artist's songs.
Column {
    id: page

    property LibraryPageModel model
    property Flickable scroller
    // The page's artist map: name, songs (the first ten), showAll, favourite, cover.
    readonly property var artist: model.artist
    readonly property bool dark: KitAppearance.dark

    spacing: 22

    component RoundButton: PressableStyle {
        id: round

        property string symbol
        property real diameter: 40
        property real symbolSize: 14
        property int symbolWeight: Font.DemiBold
        // Play's triangle sits right of centre, so it looks centred in its circle.
        property real symbolShift: 0
        property color symbolColor: "white"
        property color fill: Qt.rgba(1, 1, 1, 0.18)
        property string help

        width: diameter
        height: diameter

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: round.fill
        }

        ReplacingSymbol {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: round.symbolShift
            name: round.symbol
            size: round.symbolSize
            weight: round.symbolWeight
            color: round.symbolColor
        }

        OrvoToolTip {
            text: round.help
            shown: round.hovering
        }
    }

    Item {
        objectName: "artistHero"
        width: page.width
        height: 360
        // The software renderer runs no shaders: there the banner keeps square corners.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Mask {
            maskSource: Rectangle {
                width: page.width
                height: 360
                radius: 14
            }
        }

        Rectangle {
            anchors.fill: parent
            color: PaneStyle.primaryColor(page.dark, 0.1)
            visible: !page.model.artistPhoto && !page.artist.cover
        }

        Loader {
            anchors.fill: parent
            active: !!page.model.artistPhoto
            sourceComponent: Image {
                objectName: "artistHeroPhoto"
                source: Assets.imageUrl("Images", page.model.artistPhoto)
                fillMode: Image.PreserveAspectCrop
                // A cropped photo keeps its top: faces stay in the banner.
                verticalAlignment: Image.AlignTop
                asynchronous: true
                smooth: true
                clip: true
            }
        }

        Loader {
            anchors.fill: parent
            active: !page.model.artistPhoto && !!page.artist.cover
            sourceComponent: Item {
                Artwork {
                    id: heroCover

                    anchors.fill: parent
                    track: page.artist.cover
                    scale: 1.2
                }

                // Where shaders run, the cover is drawn blurred instead of sharp.
                ShaderEffectSource {
                    id: heroPicture
                    anchors.fill: parent
                    visible: false
                    sourceItem: GraphicsInfo.api !== GraphicsInfo.Software ? heroCover : null
                    hideSource: true
                }
                Blur {
                    anchors.fill: parent
                    visible: heroPicture.sourceItem !== null
                    source: heroPicture
                    radius: 18 * 2
                    scale: 1.2
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.15) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.65) }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 22 - height
            width: parent.width - 44
            spacing: 14

            Item {
                width: parent.width
                height: artistName.height

                ContentShadow {
                    anchors.fill: parent
                    source: artistName
                    shadowOpacity: 0.35
                    shadowRadius: 10
                    shadowY: 2
                }

                Text {
                    id: artistName

                    objectName: "artistPageName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.artist.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 20
                    font.pixelSize: 34
                    font.bold: true
                    color: "white"
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16

                RoundButton {
                    objectName: "artistShuffle"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "shuffle"
                    help: Localization.L("Shuffle")
                    onClicked: page.model.playArtist(true)
                }

                RoundButton {
                    objectName: "artistPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "play.fill"
                    diameter: 54
                    symbolSize: 20
                    symbolWeight: Font.Normal
                    symbolShift: 1.5
                    symbolColor: "black"
                    fill: "white"
                    help: Localization.L("Play")
                    onClicked: page.model.playArtist(false)
                }

                RoundButton {
                    objectName: "artistFavouriteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: page.artist.favourite ? "star.fill" : "star"
                    symbolSize: 15
                    symbolColor: page.artist.favourite ? "#ffcc00" : "white"
                    Behavior on symbolColor {
                        ColorAnimation { duration: Motion.duration(0.3, 0.6); easing: Motion.easing(0.3, 0.6) }
                    }
                    help: page.artist.favourite ? Localization.L("Remove from Favourites")
                                                : Localization.L("Add to Favourites")
                    onClicked: page.model.toggleFavouriteArtist()
                }
            }
        }
    }

    Column {
        width: page.width
        spacing: 8
        visible: (page.artist.songs || []).length > 0

        Item {
            width: parent.width
            height: songsHeading.height

            Text {
                id: songsHeading

                text: Localization.L("Songs")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.bold: true
                color: PaneStyle.primaryColor(page.dark, 1)
            }

            Text {
                objectName: "artistShowAll"
                anchors.right: parent.right
                anchors.baseline: songsHeading.baseline
                visible: page.artist.showAll || false
                text: Localization.L("Show All")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: ControlLook.accent(page.dark)

                MouseArea {
                    anchors.fill: parent
                    onClicked: page.model.browser.showAllSongs(page.artist.key)
                }
            }
        }

        Grid {
            width: parent.width
            columns: 2
            columnSpacing: 22

            Repeater {
                model: page.artist.songs || []

                delegate: PressableStyle {
                    id: song

                    required property int index
                    required property var modelData

                    objectName: "artistSong"
                    width: (page.width - 22) / 2
                    height: 50
                    onClicked: page.model.playArtistSong(song.index)

                    Artwork {
                        id: songCover

                        width: 38
                        height: 38
                        anchors.verticalCenter: parent.verticalCenter
                        track: song.modelData
                        radius: 5
                    }

                    Column {
                        x: songCover.width + 10
                        width: parent.width - x - (bars.active ? bars.width + 10 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1

                        Text {
                            width: parent.width
                            text: song.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: PaneStyle.primaryColor(page.dark, 1)
                        }

                        Text {
                            width: parent.width
                            text: song.modelData.album
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pointSize: 10.5 * 0.75
                            color: PaneStyle.secondaryColor(page.dark)
                        }
                    }

                    Loader {
                        id: bars

                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        active: MusicPlayer.currentTrackId === song.modelData.id
                        sourceComponent: EqualizerBars {
                            color: ControlLook.accent(page.dark)
                            isAnimating: MusicPlayer.isPlaying
                        }
                    }

                    Rectangle {
                        x: 48
                        y: parent.height - height
                        width: parent.width - x
                        height: 0.5
                        color: PaneStyle.primaryColor(page.dark, 0.1)
                    }
                }
            }
        }
    }

    Column {
        width: page.width
        spacing: 10
        visible: page.model.artistAlbums.count > 0

        Text {
            text: Localization.L("Albums")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: PaneStyle.primaryColor(page.dark, 1)
        }

        AlbumGrid {
            width: parent.width
            albums: page.model.artistAlbums
            scroller: page.scroller
            onOpen: id => page.model.browser.openAlbum(id)
        }
    }
}
