import QtQuick
import QtQuick.Controls
import OrvoOS

// Search: a query field floating over the desktop, the app grid while the query is empty and the
// results while it is not. The arrow keys move the selection, Return or a click runs the selected
// row and closes Search, Escape closes it. Every opening starts empty with the keys in the field.
FocusScope {
    id: root

    readonly property bool open: SystemState.overlays.spotlightOpen
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property color accent: ControlLook.accent(dark)
    readonly property string query: SearchResults.query
    property int selection: 0
    // The field refused a text longer than it takes; said so until the query changes.
    property bool refused: false
    // What the panels' material blurs: the desktop beneath Search, never one of its ancestors.
    property Item backdrop: null

    width: 600
    implicitHeight: column.implicitHeight

    onOpenChanged: {
        if (open) {
            field.focused = true
        } else {
            field.focused = false
            SearchResults.query = ""
            selection = 0
            refused = false
        }
    }
    onQueryChanged: {
        selection = 0
        refused = false
    }
    onSelectionChanged: list.positionViewAtIndex(selection, ListView.Contain)

    // A drag of a grid app: the app, the pointer in the window, and the slot it would take.
    property string dragApp: ""
    property point dragPoint
    property int dragTarget: 0
    readonly property var savedOrder: SystemState.preferences.dock.spotlightOrder
    readonly property bool overDock: dragApp !== "" && SystemState.dock.hasDockArea
                                     && rectContains(SystemState.dock.dockArea, dragPoint)
    readonly property var shownOrder: SpotlightLayout.shownOrder(savedOrder, dragApp, dragTarget, overDock)

    function rectContains(r, p) {
        return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height
    }

    function dragTo(app, point) {
        if (dragApp === "") {
            dragTarget = Math.max(savedOrder.indexOf(app), 0)
            dragApp = app
        }
        dragPoint = point
        if (overDock)
            return
        dragTarget = SpotlightLayout.slotAt(point, grid.mapToItem(null, 0, 0, grid.width, grid.height),
                                            savedOrder.length)
    }

    function endDrag(point) {
        if (dragApp === "")
            return
        if (overDock) {
            SystemState.dock.pinToDock(dragApp, point.x)
            dragApp = ""
            return
        }
        // After the drag's own updates, the order and the end of the drag land together.
        const order = shownOrder
        Qt.callLater(() => {
            SystemState.preferences.dock.spotlightOrder = order
            dragApp = ""
        })
    }

    function run(row) {
        if (row < 0 || row >= SearchResults.count)
            return
        SearchResults.activate(row)
        SystemState.overlays.dismissOverlays()
    }

    Keys.onUpPressed: selection = SpotlightLayout.step(selection, -1, SearchResults.count)
    Keys.onDownPressed: selection = SpotlightLayout.step(selection, 1, SearchResults.count)
    Keys.onEscapePressed: SystemState.overlays.dismissOverlays()

    component PanelSurface: Item {
        property real radius: 17.5
        anchors.fill: parent
        ShapeShadow {
            anchors.fill: parent
            cornerRadius: parent.radius
            shadowOpacity: 0.22
            shadowRadius: 22
            shadowY: 12
        }
        SettledMaterial {
            anchors.fill: parent
            radius: parent.radius
            material: Materials.UltraThin
            source: root.backdrop
            dark: root.dark
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            antialiasing: true
            color: PaneStyle.sidebarPaneColor(root.dark)
            border.width: 0.5
            border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
        }
    }

    Column {
        id: column
        width: root.width
        spacing: 8.5

        // The query bar, inset 48 on either side of the panel.
        Item {
            id: bar
            x: 48
            width: root.width - 96
            height: 42

            ShapeShadow {
                anchors.fill: parent
                cornerRadius: 15
                shadowOpacity: 0.22
                shadowRadius: 22
                shadowY: 12
            }
            GlassShape {
                anchors.fill: parent
                radius: 15
                source: root.backdrop
                dark: root.dark
                reduceTransparency: SystemState.preferences.reduceTransparency
            }
            Row {
                x: 15.5
                width: parent.width - 31
                height: parent.height
                spacing: 10

                Symbol {
                    id: magnifier
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: 16
                    weight: Font.Medium
                    color: root.secondary
                }
                OrvoTextField {
                    id: field
                    objectName: "searchField"
                    width: parent.width - magnifier.width - 10 - (clear.visible ? clear.width + 10 : 0)
                    height: parent.height
                    prompt: "Search"
                    text: SearchResults.query
                    font.pointSize: 17.5 * 0.75
                    focus: true
                    focused: false
                    handlesEscape: true
                    capacity: SearchResults.capacity
                    onEdited: value => SearchResults.query = value
                    onRefused: root.refused = true
                    onFocusedEdited: value => focused = value
                    onEscapePressed: SystemState.overlays.dismissOverlays()
                    onSubmitted: root.run(root.selection)
                }
                Symbol {
                    id: clear
                    objectName: "searchClear"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.query !== ""
                    name: "xmark.circle.fill"
                    size: 14
                    color: root.secondary
                    Accessible.role: Accessible.Button
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        onClicked: SearchResults.query = ""
                    }
                }
            }
        }

        // A text too long for the field is refused whole, never cut without a word.
        Item {
            objectName: "searchTooLong"
            visible: root.refused
            x: 48
            width: root.width - 96
            height: 30

            PanelSurface {
                radius: 12
            }
            Text {
                anchors.fill: parent
                anchors.leftMargin: 15.5
                anchors.rightMargin: 15.5
                verticalAlignment: Text.AlignVCenter
                text: Localization.L("The text is too long for Search.")
                textFormat: Text.PlainText
                font.pointSize: 10.5 * 0.75
                color: root.secondary
                elide: Text.ElideRight
            }
        }

        // The app grid of the shown order, while the query is empty. Dragging an app moves the
        // others aside and saves the new order on release; dropped on the Dock, it is pinned there.
        Item {
            id: gridPanel
            objectName: "appGrid"
            visible: root.query === ""
            width: root.width
            height: grid.height + 40

            PanelSurface {}
            Item {
                id: grid
                x: 14
                y: 20
                width: parent.width - 28
                height: Math.ceil(root.savedOrder.length / 7) * grid.rowPitch - 16
                readonly property real cellWidth: (width - 6 * 6) / 7
                // Cells 84 high, 16 apart.
                readonly property real rowPitch: 100

                Repeater {
                    model: root.savedOrder
                    Item {
                        id: cell
                        required property string modelData
                        readonly property int slot: root.shownOrder.indexOf(modelData)
                        objectName: "appCell-" + modelData
                        x: (slot % 7) * (grid.cellWidth + 6)
                        y: Math.floor(slot / 7) * grid.rowPitch
                        width: grid.cellWidth
                        height: 84
                        opacity: root.dragApp === modelData ? 0 : 1
                        scale: cellArea.pressed && root.dragApp === "" ? 0.94 : 1
                        Behavior on x { enabled: root.dragApp !== ""; SpringNumberAnimation { spring: PanelSprings.searchCellMove } }
                        Behavior on y { enabled: root.dragApp !== ""; SpringNumberAnimation { spring: PanelSprings.searchCellMove } }
                        Behavior on scale { SpringNumberAnimation { spring: PanelSprings.searchCellMove } }

                        Column {
                            width: parent.width
                            spacing: 6
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                app: cell.modelData
                                size: 60
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: Localization.L(SpotlightLayout.displayName(cell.modelData))
                                textFormat: Text.PlainText
                                font.pointSize: 10.5 * 0.75
                                color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.9)
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        MouseArea {
                            id: cellArea
                            anchors.fill: parent
                            preventStealing: true
                            property point start
                            onPressed: mouse => start = Qt.point(mouse.x, mouse.y)
                            onPositionChanged: mouse => {
                                if (root.dragApp === "" && Math.hypot(mouse.x - start.x, mouse.y - start.y) < 5)
                                    return
                                root.dragTo(cell.modelData, mapToItem(null, mouse.x, mouse.y))
                            }
                            onReleased: mouse => {
                                if (root.dragApp !== "")
                                    root.endDrag(mapToItem(null, mouse.x, mouse.y))
                            }
                            onCanceled: root.endDrag(root.dragPoint)
                            onClicked: {
                                if (root.dragApp === "")
                                    SystemState.windows.open(cell.modelData)
                            }
                        }
                    }
                }
            }
        }

        // The results, while there are any; up to 420 high, then they scroll.
        Item {
            objectName: "searchResults"
            visible: root.query !== "" && SearchResults.count > 0
            width: root.width
            height: Math.min(420, list.contentHeight + 14)

            PanelSurface {}
            ListView {
                id: list
                x: 7
                y: 7
                width: parent.width - 14
                height: parent.height - 14
                clip: true
                spacing: 2
                model: SearchResults
                currentIndex: root.selection
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                delegate: Item {
                    id: resultRow
                    required property int index
                    required property string title
                    required property string subtitle
                    required property string iconKind
                    required property string icon
                    readonly property bool selected: index === root.selection
                    readonly property color foreground: selected ? "white" : root.primary

                    objectName: "resultRow"
                    width: ListView.view.width
                    height: Math.max(27, labels.implicitHeight) + 10

                    Rectangle {
                        anchors.fill: parent
                        radius: 10.5
                        antialiasing: true
                        color: resultRow.selected ? root.accent : "transparent"
                    }
                    Row {
                        x: 8.5
                        width: parent.width - 17
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10

                        Item {
                            width: 27
                            height: 27
                            anchors.verticalCenter: parent.verticalCenter
                            Loader {
                                anchors.centerIn: parent
                                active: resultRow.iconKind === "app"
                                sourceComponent: AppIcon {
                                    app: resultRow.icon
                                    size: 25.5
                                }
                            }
                            // A song's cover, cropped to a rounded square.
                            Loader {
                                anchors.centerIn: parent
                                active: resultRow.iconKind === "artwork"
                                sourceComponent: Item {
                                    objectName: "resultArtwork"
                                    width: 25.5
                                    height: 25.5
                                    RoundedCover {
                                        anchors.fill: parent
                                        artwork: resultRow.icon
                                        radius: 4
                                    }
                                }
                            }
                            Symbol {
                                anchors.centerIn: parent
                                visible: resultRow.iconKind === "symbol"
                                name: visible ? resultRow.icon : ""
                                size: 13
                                weight: Font.DemiBold
                                color: resultRow.selected ? "white" : root.accent
                            }
                        }
                        Column {
                            id: labels
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 27 - 10 - (enterMark.visible ? enterMark.width + 10 : 0)
                            spacing: 1
                            Text {
                                objectName: "resultTitle"
                                width: parent.width
                                text: resultRow.title
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: resultRow.foreground
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                text: resultRow.subtitle
                                textFormat: Text.PlainText
                                font.pointSize: 9.5 * 0.75
                                color: resultRow.selected ? Qt.rgba(1, 1, 1, 0.8) : root.secondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        // The Return key's mark; the symbol set has no drawing of it.
                        Text {
                            id: enterMark
                            visible: resultRow.selected
                            anchors.verticalCenter: parent.verticalCenter
                            text: "\u21A9"
                            textFormat: Text.PlainText
                            font.pointSize: 9.5 * 0.75
                            font.bold: true
                            color: resultRow.foreground
                            opacity: 0.7
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onContainsMouseChanged: if (containsMouse) root.selection = resultRow.index
                        onClicked: root.run(resultRow.index)
                    }
                }
            }
        }
    }

    // The dragged app under the pointer, lifted over the Dock with the promise to keep it there.
    Loader {
        active: root.dragApp !== ""
        readonly property point at: root.mapFromItem(null, root.dragPoint.x, root.dragPoint.y)
        x: at.x - width / 2
        y: at.y - height / 2 - (root.overDock ? 13 : 0)
        sourceComponent: dragCopy
    }

    Component {
        id: dragCopy
        Column {
            objectName: "dragCopy"
            spacing: 6

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                opacity: root.overDock ? 1 : 0
                Behavior on opacity { SpringNumberAnimation { spring: PanelSprings.searchDockHint } }
                leftPadding: 8
                rightPadding: 8
                topPadding: 3
                bottomPadding: 3
                text: Localization.L("Keep in Dock")
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: root.primary
                GlassShape {
                    z: -1
                    anchors.fill: parent
                    radius: 5.5
                    dark: root.dark
                }
            }
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                app: root.dragApp
                size: 60
            }
        }
    }
}
