import QtQuick
import OrvoOS

// The running desktop: every layer stacked back to front in one fixed order. Layers that must
// show above windows are mounted once and show themselves from their own models. It holds the
// keyboard focus when nothing inside does, so the keys no field takes reach it.
FocusScope {
    id: root

    readonly property real menuBarHeight: DesktopSpace.menuBarHeight
    readonly property bool reduceMotion: SystemState.preferences.reduceMotion

    // In full screen the bars slide away until the pointer touches their screen edge.
    property bool revealMenuBar: false
    property bool revealDock: false
    readonly property bool menuBarHidden: desktop.inFullScreen && !revealMenuBar
    readonly property bool dockHidden: desktop.inFullScreen && !revealDock

    clip: true
    focus: true

    Keys.onEscapePressed: event => event.accepted = desktop.escape()

    DesktopController {
        id: desktop
        system: SystemState
        onInFullScreenChanged: {
            if (!inFullScreen) {
                root.revealMenuBar = false
                root.revealDock = false
            }
        }
    }

    Component.onCompleted: SystemState.windows.desktopSizeChanged(Qt.size(width, height - menuBarHeight))
    onWidthChanged: SystemState.windows.desktopSizeChanged(Qt.size(width, height - menuBarHeight))
    onHeightChanged: SystemState.windows.desktopSizeChanged(Qt.size(width, height - menuBarHeight))

    // Everything the Dock's glass and the menus' frosted backdrop blur: the wallpaper up to the
    // windows. Menus lie above it, never inside it, so their blur cannot capture itself.
    Item {
        id: backdrop
        anchors.fill: parent

        // What lies under every window, which the windows' material blurs.
        Item {
            id: desktopSurface
            anchors.fill: parent

            WallpaperView {
                id: wallpaper
                anchors.fill: parent
                fixedWallpaper: SystemState.preferences.wallpaper.fixedWallpaper
                autoAppearance: SystemState.preferences.autoAppearance
                isDark: SystemState.preferences.isDark
                photoWallpaper: SystemState.preferences.wallpaper.photoWallpaper
            }

            // The bare wallpaper: a click makes the desktop active, a drag draws the rubber band.
            MouseArea {
                id: wallpaperInput
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                preventStealing: true
                property point start
                property bool dragging: false

                onPressed: mouse => {
                    start = Qt.point(mouse.x, mouse.y)
                    dragging = false
                }
                onPositionChanged: mouse => {
                    if (!dragging && Math.hypot(mouse.x - start.x, mouse.y - start.y) < 3)
                        return
                    dragging = true
                    desktop.dragTo(start, Qt.point(mouse.x, mouse.y))
                }
                onReleased: {
                    if (dragging) {
                        desktop.endDrag()
                    } else {
                        desktop.click()
                        DesktopFolder.clear()
                    }
                    dragging = false
                }
                onCanceled: {
                    if (dragging)
                        desktop.endDrag()
                    dragging = false
                }
            }

            // Under every window and desktop icon: what a right click on the bare desktop opens.
            ContextMenuRegion {
                anchors.fill: parent
                menuLayer: -1
                items: () => DesktopMenu.menu(SystemState)
            }

            // Files dropped on the bare wallpaper: icons move there, other files come onto the desktop.
            DropArea {
                objectName: "wallpaperDrop"
                anchors.fill: parent
                onEntered: drag => drag.accepted = drag.hasUrls
                onDropped: drop => {
                    if (DesktopFolder.drop(drop.urls, Qt.point(drop.x, drop.y)))
                        drop.accept(Qt.MoveAction)
                    else
                        drop.accepted = false
                }
            }

            DesktopIconsLayer {
                objectName: "desktopIcons"
                anchors.fill: parent
            }

            Rectangle {
                id: marquee
                x: desktop.marquee.x
                y: desktop.marquee.y
                width: desktop.marquee.width
                height: desktop.marquee.height
                color: Qt.rgba(0.55, 0.55, 0.55, 0.28)
                border.width: 1
                border.color: Qt.rgba(0.9, 0.9, 0.9, 0.75)
                opacity: desktop.selecting ? 1 : 0
                Behavior on opacity {
                    enabled: !desktop.selecting
                    SpringNumberAnimation { spring: SystemSprings.desktopMarqueeFade }
                }
            }

            // Mounted only while booting, so each launch warms the interface once.
            Loader {
                anchors.centerIn: parent
                active: SystemState.prewarmingSystemUI
                sourceComponent: SystemUIWarmup {}
            }

            // The Dock's glass beneath the windows while one folds into the Dock.
            Loader {
                active: SystemState.dock.dockBackdropMounted
                x: dock.x
                y: dock.y
                width: dock.width
                height: dock.height
                sourceComponent: DockBackdrop {
                    objectName: "dockBackdrop"
                    source: wallpaper
                    inFullScreen: desktop.inFullScreen
                }
            }
        }

        WindowLayer {
            objectName: "windows"
            desktop: desktopSurface
            y: root.menuBarHeight
            width: parent.width
            height: Math.max(parent.height - root.menuBarHeight, 0)
        }
    }

    DockView {
        id: dock
        objectName: "dock"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DesktopSpace.dockBottomMargin
        backdrop: backdrop
        inFullScreen: desktop.inFullScreen
        transform: Translate {
            y: root.dockHidden ? 102 : 0
            Behavior on y {
                SpringNumberAnimation { spring: DockSprings.reveal }
            }
        }
        onHoveredChanged: root.revealDock = hovered && desktop.inFullScreen
    }

    Rectangle {
        id: searchDimmer
        anchors.fill: parent
        color: "black"
        opacity: SystemState.overlays.spotlightOpen ? 0.12 : 0
        visible: opacity > 0
        Behavior on opacity {
            SpringNumberAnimation { spring: root.reduceMotion ? SystemSprings.searchDimmerReduced : SystemSprings.searchDimmer }
        }
        MouseArea {
            anchors.fill: parent
            enabled: SystemState.overlays.spotlightOpen
            onClicked: SystemState.overlays.dismissOverlays()
        }
    }

    // While the widgets panel is open, a click anywhere beside it closes it.
    MouseArea {
        anchors.fill: parent
        visible: SystemState.overlays.widgetsOpen
        onClicked: SystemState.overlays.dismissOverlays()
    }

    WidgetsPanel {
        anchors.right: parent.right
        y: 34.5
        backdrop: backdrop
        space: root
    }

    ClipboardPanel {
        objectName: "clipboardLayer"
        anchors.fill: parent
    }

    // Search stays built and only fades, scales and rises in, so opening it costs no building.
    SpotlightView {
        id: spotlight
        objectName: "spotlight"
        backdrop: backdrop
        readonly property bool shown: open || SystemState.prewarmingSystemUI
        readonly property bool still: shown || root.reduceMotion
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.18
        focus: open
        enabled: open
        Accessible.ignored: !open
        opacity: shown ? 1 : 0
        visible: opacity > 0
        scale: still ? 1 : 0.3
        transformOrigin: Item.Bottom
        transform: Translate {
            y: spotlight.still ? 0 : 136
            Behavior on y { SpringNumberAnimation { spring: PanelSprings.searchReveal } }
        }
        Behavior on opacity {
            SpringNumberAnimation { spring: root.reduceMotion ? PanelSprings.reducedMotion : PanelSprings.searchReveal }
        }
        Behavior on scale { SpringNumberAnimation { spring: PanelSprings.searchReveal } }
    }

    // Control Center at the top right, below the menu bar; it takes clicks only while open.
    ControlCenterView {
        id: controlCenter
        objectName: "controlCenter"
        readonly property bool shown: open || SystemState.prewarmingSystemUI
        backdrop: backdrop
        anchors.right: parent.right
        anchors.rightMargin: 7
        y: 38.5
        enabled: open && SystemState.phase === SystemState.Phase.desktop
        Accessible.ignored: !open
        opacity: shown ? 1 : 0
        visible: opacity > 0
        scale: shown || root.reduceMotion ? 1 : 0.9
        transformOrigin: Item.TopRight
        Behavior on opacity {
            SpringNumberAnimation { spring: root.reduceMotion ? PanelSprings.reducedMotion : PanelSprings.controlCenterReveal }
        }
        Behavior on scale { SpringNumberAnimation { spring: PanelSprings.controlCenterReveal } }
    }

    // Sees every press first: focuses the window under it and closes Control Center and the
    // widgets panel on a press outside them. It takes no hits.
    WindowFocusRouter {
        anchors.fill: parent
        system: SystemState
        barMenuShown: menuBar.menus.dropdownShown
    }

    // Above the windows, the dimmer and the overlay panels; under the menu bar.
    BannerStack {
        objectName: "banners"
        anchors.fill: parent
        anchors.topMargin: 40.5
        z: 7
    }

    MenuBarView {
        id: menuBar
        objectName: "menuBar"
        width: parent.width
        backdrop: backdrop
        z: 8
        transform: Translate {
            y: root.menuBarHidden ? -36 : 0
            Behavior on y {
                SpringNumberAnimation { spring: SystemSprings.menuBarReveal }
            }
        }
        HoverHandler {
            onHoveredChanged: root.revealMenuBar = hovered && desktop.inFullScreen
        }
    }

    // A browser tab dragged out of its strip, under the pointer, over the windows and the bar.
    DraggedTabGhost {
        anchors.fill: parent
        z: 9
    }

    // The floating system panel; clicks beside its card reach what lies beneath.
    PanelLayer {
        objectName: "panelLayer"
        anchors.fill: parent
        z: 19
    }

    // The one modal dialog covers everything, menu bar included; context menus open above it.
    ConfirmDialog {
        objectName: "confirmDialog"
        anchors.fill: parent
        z: 20
    }

    // Right presses and Control-clicks anywhere open the menu of the region under the pointer;
    // the open context menu lies above everything. A pending dialog keeps them from what it covers.
    RightClickRouter {
        anchors.fill: parent
        z: 29
        enabled: !ConfirmCenter.hasRequest
        system: SystemState
    }

    ContextMenuOverlay {
        objectName: "contextMenuOverlay"
        anchors.fill: parent
        backdrop: backdrop
        z: 30
    }

    // Full screen only: touching the top or bottom edge brings the bar or the Dock back. The strips
    // lie above both, so a click on them reaches neither.
    Item {
        anchors.fill: parent
        z: 10
        visible: desktop.inFullScreen

        MouseArea {
            width: parent.width
            height: 3.5
            hoverEnabled: true
            onEntered: root.revealMenuBar = true
        }
        MouseArea {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3.5
            hoverEnabled: true
            onEntered: root.revealDock = true
        }
    }
}
