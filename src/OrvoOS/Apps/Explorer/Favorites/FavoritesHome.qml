import QtQuick
import QtQuick.Controls
import OrvoOS

// The start page of a browser tab: the favourites as a grid of tiles to open, add, edit, rename in
// place and remove. Edit mode wobbles the tiles and gives each a remove badge. The list lives in
// the browser's preferences; the page keeps only its own state.
Item {
    id: root

    property BrowserTab tab
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property bool empty: favorites.count === 0
    readonly property int columns: page.gridColumns(grid.contentWidthAvailable)
    readonly property real tileWidth: 81.5
    readonly property real spacing: 15.5
    readonly property real tileHeight: 54.5 + 7 + 20
    // The wobble's clock, in seconds; moves only while the tiles wobble.
    property real wobbleTime: 0

    signal open(url address)

    objectName: "favoritesHome"

    component Spring: SpringNumberAnimation { spring: ExplorerSprings.favorites }

    FavoritesPage {
        id: page
        onOpenRequested: address => root.open(address)
    }

    FavoritesListModel {
        id: favorites
        prefs: page.prefs
    }

    FrameTicker {
        objectName: "favoritesWobble"
        budget: root.WindowEnvironment.renderBudget
        maximum: 60
        pausedByCaller: !page.editing || !root.visible
        onTick: root.wobbleTime = Date.now() / 1000
    }

    Rectangle {
        anchors.fill: parent
        color: PaneStyle.windowPaneColor(root.dark)
    }

    GridView {
        id: grid
        objectName: "favoritesGrid"

        // The grid's own width: the page less its side padding.
        readonly property real contentWidthAvailable: root.width - 68

        x: 34
        width: contentWidthAvailable + root.spacing
        height: parent.height
        cellWidth: page.gridCellWidth(contentWidthAvailable)
        cellHeight: root.tileHeight + root.spacing
        boundsBehavior: Flickable.StopAtBounds
        model: favorites
        ScrollBar.vertical: ScrollBar {
            parent: grid.parent
            x: grid.parent.width - width
            height: grid.height
            policy: grid.contentHeight > grid.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        header: Column {
            width: grid.contentWidthAvailable
            topPadding: 25.5
            bottomPadding: 18.5
            spacing: 18.5

            Item {
                width: parent.width
                height: title.implicitHeight

                Text {
                    id: title
                    text: Localization.L("Favorites")
                    textFormat: Text.PlainText
                    font.pixelSize: 29
                    font.weight: Font.Bold
                    color: Materials.primary(root.dark)
                }
                PillButton {
                    objectName: "favoritesEdit"
                    visible: !root.empty
                    anchors.right: parent.right
                    anchors.baseline: title.baseline
                    // The label's baseline: centred text of about 10 points.
                    baselineOffset: height / 2 + 4
                    title: page.editing ? "Done" : "Edit"
                    prominent: page.editing
                    onClicked: page.toggleEditing()
                }
            }

            Item {
                objectName: "favoritesEmpty"
                visible: root.empty && !page.adding
                width: parent.width
                height: emptyColumn.implicitHeight + 68

                CardBackground {
                    anchors.fill: parent
                    cornerRadius: 11
                }
                Column {
                    id: emptyColumn
                    anchors.centerIn: parent
                    spacing: 8.5

                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "star"
                        size: 29
                        weight: Font.Light
                        color: root.secondary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Localization.L("No Favorites Yet")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Materials.primary(root.dark)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Localization.L("Click ☆ in the toolbar on any page, or add one here.")
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: root.secondary
                    }
                    Item {
                        width: 1
                        height: 3.5 - parent.spacing
                    }
                    PillButton {
                        objectName: "favoritesAddFirst"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: "Add Favorite"
                        prominent: true
                        onClicked: page.startAdding()
                    }
                }
            }
        }

        footer: Item {
            readonly property bool addTileWraps: favorites.count % root.columns === 0
            readonly property bool showsAddTile: !root.empty || page.adding

            width: grid.contentWidthAvailable
            height: (showsAddTile && addTileWraps ? grid.cellHeight : 0)
                    + (page.adding ? form.height + 18.5 - root.spacing : 0) + 25.5

            Item {
                id: form
                objectName: "favoritesForm"
                y: parent.height - 25.5 - height
                width: Math.min(357, parent.width)
                height: formBody.height
                visible: opacity > 0
                opacity: page.adding ? 1 : 0
                Behavior on opacity { Spring {} }

                // Made when the form first opens, then kept.
                Loader {
                    id: formBody
                    width: parent.width
                    active: page.adding || status === Loader.Ready
                    sourceComponent: Item {
                        height: formColumn.implicitHeight + 27

                        CardBackground {
                            anchors.fill: parent
                            cornerRadius: 9.5
                        }
                        Column {
                            id: formColumn
                            x: 13.5
                            y: 13.5
                            width: parent.width - 27
                            spacing: 8.5

                            Text {
                                text: Localization.L(page.editingFavorite === "" ? "Add Favorite" : "Edit Favorite")
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: Materials.primary(root.dark)
                            }
                            FavoriteField {
                                objectName: "favoritesNameField"
                                width: parent.width
                                prompt: "Name"
                                text: page.newName
                                onEdited: text => page.newName = text
                            }
                            FavoriteField {
                                objectName: "favoritesAddressField"
                                width: parent.width
                                prompt: "Website, e.g. example.com"
                                text: page.newURL
                                onEdited: text => page.newURL = text
                                onSubmitted: page.add()
                            }
                            Row {
                                anchors.right: parent.right
                                spacing: 8

                                PillButton {
                                    objectName: "favoritesCancel"
                                    title: "Cancel"
                                    onClicked: page.cancelForm()
                                }
                                PillButton {
                                    objectName: "favoritesSave"
                                    title: page.editingFavorite === "" ? "Add" : "Save"
                                    prominent: true
                                    enabled: page.canSave
                                    onClicked: page.add()
                                }
                            }
                        }
                    }
                }
            }
        }

        delegate: Item {
            id: cell

            required property int index
            required property string favoriteId
            required property string name
            required property string address
            readonly property real phase: (SiteTiles.wobbleSeedOf(favoriteId) / 97 + root.wobbleTime) * 2 * Math.PI * 3.6

            objectName: "favoriteTile"
            width: grid.cellWidth
            height: grid.cellHeight

            Item {
                id: tile
                x: (grid.cellWidth - root.spacing - root.tileWidth) / 2
                width: root.tileWidth
                height: root.tileHeight
                rotation: page.editing ? Math.sin(cell.phase) * 2.2 : 0
                transform: Translate { y: page.editing ? Math.sin(cell.phase + 1.3) * 0.6 : 0 }

                OrvoToolTip {
                    text: cell.address
                    shown: tileHover.hovered
                }

                HoverHandler {
                    id: tileHover
                }

                ContextMenuRegion {
                    anchors.fill: parent
                    items: () => page.menu(cell.favoriteId)
                }

                Item {
                    id: iconButton
                    objectName: "favoriteIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 54.5
                    height: 54.5
                    scale: iconArea.pressed ? 0.92 : 1
                    Behavior on scale { Spring {} }

                    FaviconView {
                        anchors.fill: parent
                        name: cell.name
                        address: cell.address
                        tab: root.tab
                    }
                    MouseArea {
                        id: iconArea
                        anchors.fill: parent
                        onClicked: page.iconClicked(cell.favoriteId)
                    }

                    Item {
                        objectName: "favoriteRemove"
                        x: -6
                        y: -6
                        width: 15.5
                        height: 15.5
                        visible: scale > 0.001
                        scale: page.editing ? 1 : 0.00001
                        opacity: page.editing ? 1 : 0
                        Behavior on scale { Spring {} }
                        Behavior on opacity { Spring {} }

                        Symbol {
                            anchors.centerIn: parent
                            name: "xmark.circle.fill"
                            size: 15.5
                            color: "white"
                            secondaryColor: Qt.rgba(0.35, 0.35, 0.35, 1)
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: page.editing
                            onClicked: page.remove(cell.favoriteId)
                        }
                    }
                }

                Loader {
                    objectName: "favoriteNameLine"
                    y: 54.5 + 7
                    width: parent.width
                    height: 20
                    sourceComponent: page.renaming === cell.favoriteId ? renameField : nameText

                    Component {
                        id: nameText

                        Text {
                            objectName: "favoriteName"
                            text: page.oneLine(cell.name)
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 10
                            color: Materials.primary(root.dark)

                            MouseArea {
                                anchors.fill: parent
                                onDoubleClicked: page.nameDoubleClicked(cell.favoriteId)
                            }
                        }
                    }
                    Component {
                        id: renameField

                        FavoriteField {
                            objectName: "favoriteRenameField"
                            fontSize: 9.5
                            prompt: "Name"
                            text: page.renameText
                            focused: true
                            onEdited: text => page.renameText = text
                            onSubmitted: page.commitRename(cell.favoriteId)
                        }
                    }
                }
            }
        }

        add: Transition {
            SpringNumberAnimation { property: "opacity"; from: 0; to: 1; spring: ExplorerSprings.favorites }
            SpringNumberAnimation { property: "scale"; from: 0.8; to: 1; spring: ExplorerSprings.favorites }
        }
        remove: Transition {
            SpringNumberAnimation { property: "opacity"; to: 0; spring: ExplorerSprings.favorites }
            SpringNumberAnimation { property: "scale"; to: 0.8; spring: ExplorerSprings.favorites }
        }
        displaced: Transition {
            SpringNumberAnimation { properties: "x,y"; spring: ExplorerSprings.favorites }
        }

        // The add tile takes the cell after the last favourite.
        Item {
            id: addTile
            objectName: "favoritesAddTile"
            readonly property int slot: favorites.count
            visible: !root.empty || page.adding
            x: (slot % root.columns) * grid.cellWidth + (grid.cellWidth - root.spacing - root.tileWidth) / 2
            y: (grid.headerItem ? grid.headerItem.height : 0) + Math.floor(slot / root.columns) * grid.cellHeight
            width: root.tileWidth
            height: root.tileHeight
            scale: addArea.pressed ? 0.94 : 1
            Behavior on scale { Spring {} }

            Rectangle {
                id: addBox
                anchors.horizontalCenter: parent.horizontalCenter
                width: 54.5
                height: 54.5
                radius: 11
                antialiasing: true
                color: "transparent"

                DashedOutline {
                    anchors.fill: parent
                    cornerRadius: 11
                    strokeColor: Materials.primary(root.dark, 0.25)
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "plus"
                    size: 18.5
                    weight: Font.Medium
                    color: Materials.primary(root.dark)
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 54.5 + 7
                text: Localization.L("Add")
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Materials.primary(root.dark)
            }
            MouseArea {
                id: addArea
                anchors.fill: parent
                onClicked: page.startAdding()
            }
        }
    }
}
