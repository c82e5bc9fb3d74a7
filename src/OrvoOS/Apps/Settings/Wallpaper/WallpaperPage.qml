import QtQuick
import OrvoOS

// The wallpaper in use and the choices: the dynamic desert, its sixteen moments and the user's
// own photos.
HeroPage {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool photoInUse: choice.photoInUse
    property bool showAllStills: false

    page: "wallpaper"

    WallpaperPaneModel {
        id: choice
        system: SystemState
        folderPicker: FolderPickerCenter
    }

    Row {
        id: current

        objectName: "currentWallpaper"
        width: parent.width
        spacing: 13.5

        Rectangle {
            width: 160
            height: 100
            radius: 7
            color: PaneStyle.primaryColor(pane.dark, 0.06)
            clip: true

            Image {
                id: currentStill

                objectName: "currentStill"
                anchors.fill: parent
                visible: !currentPhoto.shown
                source: WallpaperPictures.still(SystemState.preferences.wallpaperIndex)
                sourceSize: Qt.size(320, 200)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: false
            }
            Image {
                id: currentPhoto

                objectName: "currentPhoto"
                readonly property string path: SystemState.preferences.wallpaper.photoWallpaper
                // A photo that cannot be read comes empty; the desert shows instead.
                readonly property bool shown: pane.photoInUse && status === Image.Ready && implicitWidth > 0

                anchors.fill: parent
                visible: shown
                source: path !== "" ? Assets.photoThumbnailUrl(path) : ""
                sourceSize: Qt.size(320, 200)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }

        Item {
            width: parent.width - 160 - parent.spacing
            height: Math.max(100, describe.height + 24)

            CardBackground {
                anchors.fill: parent
                isDark: pane.dark
                cornerRadius: 8
            }

            Column {
                id: describe

                x: 12
                y: 12
                width: parent.width - 24 - (modePicker.visible ? modePicker.width + 10 : 0)
                spacing: 3

                Text {
                    objectName: "wallpaperTitle"
                    width: parent.width
                    text: choice.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(pane.dark, 1)
                }
                Text {
                    objectName: "wallpaperDescription"
                    width: parent.width
                    text: choice.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: 10.5 * 0.75
                    color: PaneStyle.secondaryColor(pane.dark)
                }
            }

            OrvoPicker {
                id: modePicker

                objectName: "wallpaperModePicker"
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: 12
                visible: !pane.photoInUse
                options: choice.pickerOptions
                selection: choice.mode
                title: option => choice.modeTitle(option)
                onSelected: option => choice.chooseMode(option)
            }
        }
    }

    Item {
        width: parent.width
        height: 9

        Rectangle {
            y: 4
            width: parent.width
            height: 1
            color: PaneStyle.primaryColor(pane.dark, 0.1)
        }
    }

    WallpaperSection {
        title: "Dynamic Wallpapers"

        WallpaperStrip {
            WallpaperTile {
                objectName: "dynamicTile"
                name: "Mojave Desert"
                badge: "circle.lefthalf.filled"
                source: WallpaperPictures.still(SystemState.preferences.wallpaperIndex)
                selected: !pane.photoInUse && SystemState.preferences.wallpaper.fixedWallpaper === 0
                onClicked: choice.pick(0, "")
            }
        }
    }

    WallpaperSection {
        id: stills

        title: "Times of Day"
        count: 16
        expanded: pane.showAllStills
        onToggled: pane.showAllStills = !pane.showAllStills

        WallpaperList {
            visible: !pane.showAllStills
            model: pane.showAllStills ? 0 : 16
            delegate: WallpaperTile {
                required property int index
                objectName: "still:" + (index + 1)
                source: WallpaperPictures.still(index + 1)
                selected: !pane.photoInUse && SystemState.preferences.wallpaper.fixedWallpaper === index + 1
                onClicked: choice.pick(index + 1, "")
            }
        }

        Grid {
            id: grid

            objectName: "stillsGrid"
            visible: pane.showAllStills
            // Adaptive columns of at least 118 points, centred.
            columns: Math.max(1, Math.floor((stills.width + 10) / (123 + 10)))
            columnSpacing: 10
            rowSpacing: 12
            x: Math.max(0, (stills.width - (columns * 123 + (columns - 1) * 10)) / 2)

            Repeater {
                model: pane.showAllStills ? 16 : 0

                WallpaperTile {
                    required property int index
                    objectName: "still:" + (index + 1)
                    source: WallpaperPictures.still(index + 1)
                    selected: !pane.photoInUse && SystemState.preferences.wallpaper.fixedWallpaper === index + 1
                    onClicked: choice.pick(index + 1, "")
                }
            }
        }
    }

    WallpaperSection {
        title: "Your Photos"

        WallpaperList {
            model: SystemState.preferences.wallpaper.wallpaperPhotos
            header: Item {
                width: 123 + 10
                height: 79

                PressableStyle {
                    objectName: "addPhotoTile"
                    width: 123
                    height: 79
                    scale: pressed ? 0.95 : 1
                    onClicked: choice.addPhotos()

                    Rectangle {
                        x: 2.5
                        y: 2.5
                        width: 118
                        height: 74
                        radius: 6
                        color: PaneStyle.primaryColor(pane.dark, 0.06)

                        Column {
                            anchors.centerIn: parent
                            spacing: 4

                            Symbol {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "photo.badge.plus"
                                size: 20
                                color: PaneStyle.secondaryColor(pane.dark)
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: Localization.L("Add Photo…")
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                color: PaneStyle.secondaryColor(pane.dark)
                            }
                        }
                    }
                }
            }
            delegate: WallpaperTile {
                id: photoTile

                required property string modelData
                objectName: "photo:" + modelData
                source: Assets.photoThumbnailUrl(modelData)
                selected: SystemState.preferences.wallpaper.photoWallpaper === modelData
                onClicked: choice.pick(0, modelData)

                ContextMenuRegion {
                    anchors.fill: parent
                    items: () => choice.photoMenu(photoTile.modelData)
                }
            }
        }
    }
}
