import QtQuick
import OrvoOS

// The band under the tab strip: navigation, the address field with its marks, and the tools, over
// a thin load-progress line and a divider. It keeps nothing of its own: it reads the window's
// current tab and runs the window's commands.
Item {
    id: toolbar

    required property ExplorerWindow window
    readonly property BrowserTab tab: toolbar.window.tab
    readonly property bool dark: toolbar.window.dark
    readonly property bool onPage: toolbar.tab !== null && !toolbar.tab.isHome
    readonly property bool loading: toolbar.tab !== null && toolbar.tab.isLoading
    readonly property color accent: ControlLook.accent(toolbar.dark)

    implicitHeight: 39 + 2 + 1

    Rectangle {
        anchors.fill: parent
        color: Materials.fill(Materials.Thin, toolbar.dark)
    }

    Row {
        id: row
        objectName: "explorerToolbarRow"
        x: 8.5
        width: parent.width - 17
        height: 39
        spacing: 5

        HeaderCapsule {
            id: navigation
            anchors.verticalCenter: parent.verticalCenter
            width: navigationRow.implicitWidth + 5
            height: navigationRow.implicitHeight + 5
            dark: toolbar.dark

            Row {
                id: navigationRow
                anchors.centerIn: parent

                ExplorerToolButton {
                    objectName: "explorerHomeButton"
                    visible: Browser.prefs.showHomeButton
                    symbol: "house"
                    dark: toolbar.dark
                    onClicked: toolbar.window.commands.home()
                }
                ExplorerToolButton {
                    objectName: "explorerBackButton"
                    symbol: "chevron.left"
                    dark: toolbar.dark
                    enabled: toolbar.onPage
                    onClicked: toolbar.window.commands.back()
                }
                ExplorerToolButton {
                    objectName: "explorerForwardButton"
                    symbol: "chevron.right"
                    dark: toolbar.dark
                    enabled: toolbar.tab !== null && (toolbar.tab.canGoForward || (toolbar.tab.isHome && toolbar.window.commands.canGoForward()))
                    onClicked: toolbar.window.commands.forward()
                }
                ExplorerToolButton {
                    objectName: "explorerReloadButton"
                    symbol: toolbar.loading ? "xmark" : "arrow.clockwise"
                    dark: toolbar.dark
                    enabled: toolbar.onPage
                    turn: toolbar.window.commands.refreshSpin
                    turnSpring: toolbar.window.turnSpring
                    onClicked: toolbar.window.commands.reloadOrStop()
                }
            }
        }

        // The address capsule grows up to 476 points, centred between the other two.
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - navigation.width - tools.width - 2 * row.spacing
            height: 27

            HeaderCapsule {
                id: addressCapsule
                objectName: "explorerAddressCapsule"
                anchors.centerIn: parent
                width: Math.min(476, parent.width)
                height: 27
                dark: toolbar.dark

                Row {
                    id: marks
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5

                    Rectangle {
                        objectName: "explorerPrivateBadge"
                        visible: toolbar.window.isPrivate
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeRow.implicitWidth + 12
                        height: badgeRow.implicitHeight + 4
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.14)

                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 3

                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "hand.raised.fill"
                                size: 9.5
                                color: "white"
                            }
                            Text {
                                text: Localization.L("Private")
                                textFormat: Text.PlainText
                                font.pointSize: 9.5 * 0.75
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                        }
                    }

                    Symbol {
                        objectName: "explorerPageMark"
                        anchors.verticalCenter: parent.verticalCenter
                        name: toolbar.tab ? toolbar.window.pageMark(toolbar.tab.isHome, toolbar.tab.address) : ""
                        size: 9.5
                        color: PaneStyle.secondaryColor(toolbar.dark)
                    }
                }

                OrvoTextField {
                    id: field
                    objectName: "explorerAddressField"
                    anchors.left: marks.right
                    anchors.leftMargin: 5
                    anchors.right: trailing.left
                    anchors.rightMargin: trailing.width > 0 ? 5 : 12
                    height: parent.height
                    prompt: Localization.LF("Search %@ or enter website", [toolbar.window.engineName])
                    text: toolbar.window.field
                    font.pixelSize: 11
                    textColor: PaneStyle.primaryColor(toolbar.dark, 1)
                    placeholderColor: PaneStyle.primaryColor(toolbar.dark, 0.35)
                    focused: toolbar.window.fieldFocused
                    handlesEscape: true
                    selectsAllOnFocus: true
                    onEdited: text => toolbar.window.field = text
                    onFocusedEdited: focused => toolbar.window.fieldFocused = focused
                    onSubmitted: toolbar.window.submit()
                    onEscapePressed: toolbar.window.escape()

                    // Asked for while the field has the focus already, the address is selected again.
                    Connections {
                        target: toolbar.window.model
                        function onFocusAddressTokenChanged() { field.selectAll() }
                    }
                }

                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5

                    Text {
                        objectName: "explorerZoomButton"
                        visible: toolbar.tab !== null && toolbar.tab.zoom !== 1
                        anchors.verticalCenter: parent.verticalCenter
                        text: toolbar.window.zoomPercent(toolbar.tab ? toolbar.tab.zoom : 1) + "%"
                        textFormat: Text.PlainText
                        font.pointSize: 9.5 * 0.75
                        font.weight: Font.DemiBold
                        color: toolbar.accent

                        MouseArea {
                            anchors.fill: parent
                            onClicked: toolbar.window.commands.actualSize()
                        }
                    }

                    // A small indeterminate spinner while the tab loads.
                    Item {
                        objectName: "explorerLoadingSpinner"
                        visible: toolbar.loading
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        // Its turning redraws only the glass over this corner.
                        clip: true

                        Symbol {
                            anchors.centerIn: parent
                            name: "arrow.clockwise"
                            size: 9
                            color: PaneStyle.secondaryColor(toolbar.dark)
                            // Turned on this thread, not the render thread: the window redraws its
                            // picture of its body for changed items only.
                            RotationAnimation on rotation {
                                running: toolbar.loading && toolbar.visible
                                from: 0
                                to: 360
                                duration: 900
                                loops: Animation.Infinite
                            }
                        }
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: toolbar.accent
                    opacity: toolbar.window.fieldFocused ? 0.6 : 0
                    Behavior on opacity { SpringNumberAnimation { spring: toolbar.window.focusSpring } }
                }
            }
        }

        HeaderCapsule {
            id: tools
            anchors.verticalCenter: parent.verticalCenter
            width: toolsRow.implicitWidth + 5
            height: toolsRow.implicitHeight + 5
            dark: toolbar.dark

            Row {
                id: toolsRow
                anchors.centerIn: parent

                // The Downloads button stands first while downloads run or the panel is open; the
                // capsule widens and narrows with it.
                Item {
                    id: downloadsSlot
                    readonly property bool wanted: downloadsButton.running || toolbar.window.panels.showDownloads
                    property real shown: wanted ? 1 : 0
                    Behavior on shown { SpringNumberAnimation { spring: ExplorerSprings.downloadsButton } }
                    visible: wanted || shown > 0.01
                    width: downloadsButton.implicitWidth * Math.max(0, shown)
                    height: downloadsButton.implicitHeight

                    DownloadsButton {
                        id: downloadsButton
                        objectName: "explorerDownloadsButton"
                        anchors.centerIn: parent
                        width: implicitWidth
                        height: implicitHeight
                        opacity: Math.min(1, Math.max(0, downloadsSlot.shown))
                        scale: 0.6 + 0.4 * downloadsSlot.shown
                        dark: toolbar.dark
                        isOpen: toolbar.window.panels.showDownloads
                        onClicked: toolbar.window.panels.toggleDownloads()
                    }
                }

                ExplorerToolButton {
                    objectName: "explorerStarButton"
                    // Read again whenever the favourites change.
                    readonly property bool favorite: toolbar.tab !== null && Browser.prefs.favorites !== null
                                                     && Browser.prefs.isFavorite(toolbar.tab.address)
                    symbol: favorite ? "star.fill" : "star"
                    tint: favorite ? "#ffcc00" : Materials.primary(toolbar.dark)
                    dark: toolbar.dark
                    enabled: toolbar.onPage
                    onClicked: toolbar.window.commands.toggleFavorite()
                }
                ExplorerToolButton {
                    objectName: "explorerFindButton"
                    symbol: "magnifyingglass"
                    dark: toolbar.dark
                    enabled: toolbar.onPage
                    onClicked: toolbar.window.findBar.toggle()
                }
                OrvoMenuButton {
                    objectName: "explorerMenuButton"
                    width: 25.5
                    height: 25.5
                    items: () => toolbar.window.menu()

                    Symbol {
                        width: 25.5
                        height: 25.5
                        name: "ellipsis"
                        size: 12
                        weight: Font.DemiBold
                        color: Materials.primary(toolbar.dark)
                    }
                }
            }
        }
    }

    // The load progress, opaque only while loading.
    Rectangle {
        objectName: "explorerProgressLine"
        y: 39
        width: toolbar.width * (toolbar.tab ? toolbar.tab.progress : 0)
        height: 2
        color: toolbar.accent
        opacity: toolbar.loading ? 1 : 0
    }

    Rectangle {
        y: 41
        width: parent.width
        height: 1
        color: Materials.primary(toolbar.dark, 0.1)
        opacity: 0.6
    }
}
