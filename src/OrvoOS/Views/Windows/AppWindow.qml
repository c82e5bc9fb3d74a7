import QtQuick
import OrvoOS

// One window of the simulated desktop. The item spans the whole window layer (desktop
// coordinates) and places the window inside it at its frame, with the live part of a drag or a
// resize drawn on top of the stored frame until the gesture ends.
Item {
    id: root

    property string windowKey
    // The window's render budget, handed to its content; undefined means unlimited.
    property var renderBudget
    // The window has left the table and plays its close effect; it takes no input meanwhile.
    property bool closing: false
    // What lies behind the window, which its material blurs: never one of its ancestors.
    property Item backdrop: null
    // Where the window is drawn, a drag included, in the layer's coordinates.
    readonly property rect drawnFrame: Qt.rect(frame.x, frame.y, frame.width, frame.height)
    readonly property alias controller: controller
    readonly property alias chrome: chrome

    readonly property bool fullScreen: controller.state.isFullScreen
    readonly property WindowAppearance appearance: controller.appearance
    // 0 while folded into the Dock, 1 when shown.
    property real progress: controller.state.isMinimized ? 0 : 1
    Behavior on progress { SpringNumberAnimation { spring: SystemState.windows.windowSpring } }
    // Windows that are not an app's main window grow out of a point once, as they appear.
    property real appear: controller.isAppWindow ? 1 : 0
    Behavior on appear { SpringNumberAnimation { spring: SystemSprings.windowLaunch } }
    Component.onCompleted: appear = 1
    property real closeProgress: closing ? 0 : 1
    Behavior on closeProgress { SpringNumberAnimation { spring: root.appearance.closeSpring } }
    // The software renderer runs no shaders: there the window is drawn plain, without its effects.
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
    // Drawn through a texture clipped to the window's shape; a window that is not an app's main
    // window always is, so that it keeps a picture of its content to close with.
    readonly property bool masked: shaded && (controller.cornerRadius > 0 || progress < 1 || !controller.isAppWindow)
    // While some of an app window's content changes every frame, the window at rest draws its body
    // straight: only the bands that hold the rounded corners go through pictures of the body, and
    // its whole picture, kept for the close and the fold into the Dock, leaves out those changes.
    readonly property bool straight: masked && controller.isAppWindow && progress === 1 && !closing
                                     && chrome.movingItems.length > 0
    readonly property real cornerBand: Math.ceil(controller.cornerRadius)
    // Back to the picture, it takes in what moved meanwhile; a closing window's content is gone.
    onStraightChanged: if (!straight && !closing) bodyImage.scheduleUpdate()

    AppWindowController {
        id: controller
        system: SystemState
        windowKey: root.windowKey
        chrome: chrome
        titleBar.switcherWidth: switcherSlot.item ? switcherSlot.width : 0
        titleBar.trailingWidth: trailingSlot.item ? trailingSlot.width + 12 : 0
        appearance.progress: root.progress
        appearance.appear: root.appear
        appearance.close: root.closeProgress
    }

    WindowChrome {
        id: chrome
        space: contentArea
    }

    WindowGestureArea {
        id: frame
        objectName: "windowFrame"
        controller: controller
        desktop: root
        x: controller.liveFrame.x + controller.dragOffset.x
        y: controller.liveFrame.y + controller.dragOffset.y
        width: controller.liveFrame.width
        height: controller.liveFrame.height
        enabled: !controller.state.isMinimized && !root.closing

        opacity: root.appearance.opacity
        // Only while a window other than an app's main window shrinks away or comes back.
        layer.enabled: root.shaded && root.appearance.blur > 0.05
        layer.effect: Blur { radius: root.appearance.blur }
        transform: [
            Scale {
                xScale: root.appearance.scale
                yScale: root.appearance.scale
            },
            Translate {
                x: root.appearance.offset.x
                y: root.appearance.offset.y
            }
        ]

        WindowShadow {
            anchors.fill: parent
            visible: !root.fullScreen
            cornerRadius: controller.cornerRadius
            focused: controller.isFocused
            opacity: root.appearance.shadowOpacity
        }

        // The window's material and content: what the tiling panel over the content blurs.
        Item {
            id: surface
            anchors.fill: parent

            // The window's ultra-thin material. It lies outside the body, whose content is drawn into a
            // texture of its own, so that moving the window redraws the blur alone. While the window
            // folds into the Dock the body's mask changes shape and the body carries a flat fill.
            // Content that hides the whole window needs neither, unless the window is see-through.
            MaterialFill {
                id: material
                objectName: "windowMaterial"
                anchors.fill: parent
                visible: root.progress === 1 && !(chrome.covered && frame.opacity === 1)
                radius: controller.cornerRadius
                source: root.backdrop
                dark: SystemState.preferences.isDark
                reduceTransparency: SystemState.preferences.reduceTransparency
                flatColor: reduceTransparency ? PaneStyle.windowBackgroundColor(dark)
                                              : dark ? Qt.rgba(0.12, 0.12, 0.12, 0.93) : Qt.rgba(0.96, 0.96, 0.96, 0.93)
                // A window being dragged or resized blurs at reduced resolution.
                sampleScale: controller.interacting ? 0.25 : 0.5
            }

            // The content is clipped to the window's rounded shape, which during the fold into the
            // Dock is the flight's mask.
            Rectangle {
                id: mask
                visible: false
                width: root.appearance.maskSize.width
                height: root.appearance.maskSize.height
                radius: root.appearance.maskRadius
            }

            // Drawn straight, the body shows between the corner bands.
            Item {
                id: bodyBetweenCorners
                y: root.straight ? root.cornerBand : 0
                width: parent.width
                height: parent.height - 2 * y
                clip: root.straight

                Item {
                    id: body
                    y: -parent.y
                    width: surface.width
                    height: surface.height

                    Rectangle {
                        anchors.fill: parent
                        visible: !material.visible && !chrome.covered
                        color: material.flatColor
                    }

                    Item {
                        id: contentArea
                        objectName: "windowContentArea"
                        anchors.fill: parent
                        WindowEnvironment.windowKey: root.windowKey
                        WindowEnvironment.windowActive: controller.isFocused
                        WindowEnvironment.titleBarSpace: controller.titleBar.space
                        WindowEnvironment.windowChrome: chrome
                        WindowEnvironment.renderBudget: root.renderBudget

                        WindowContent {
                            anchors.fill: parent
                            windowKey: root.windowKey
                            closing: root.closing
                        }
                    }

                    // The title-bar slots lie over the content but outside its environment; they get the
                    // window's key, active state and render budget again.
                    Item {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        height: 43
                        WindowEnvironment.windowKey: root.windowKey
                        WindowEnvironment.windowActive: controller.isFocused
                        WindowEnvironment.renderBudget: root.renderBudget

                        Loader {
                            id: trailingSlot
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            height: 43
                            sourceComponent: chrome.trailing
                        }
                        Loader {
                            id: switcherSlot
                            height: 43
                            x: (frame.width - width) / 2
                               + (chrome.switchCentre !== undefined ? chrome.switchCentre - frame.width / 2 : 0)
                            sourceComponent: chrome.switcher
                        }
                    }
                }
            }

            // Redrawn only in the frames that change the body: a live capture asks for a second
            // frame after each. A closing window's content is gone: the texture keeps its last
            // picture.
            ShaderEffectSource {
                id: bodyImage
                objectName: "windowBodyPicture"
                anchors.fill: parent
                sourceItem: root.masked ? body : null
                hideSource: !root.straight
                live: false
                visible: false
            }
            BackdropChanges {
                source: bodyImage.sourceItem
                capture: root.closing ? null : bodyImage
                area: Qt.rect(0, 0, body.width, body.height)
                drawnStraight: root.straight ? chrome.movingItems : []
            }

            Mask {
                anchors.fill: parent
                visible: root.masked && !root.straight
                source: bodyImage
                maskSource: mask
            }

            // The body's bands along the top and bottom edges, cut to the rounded corners.
            Repeater {
                model: root.straight ? 2 : 0

                Mask {
                    id: band

                    required property int index

                    y: index === 0 ? 0 : surface.height - height
                    width: surface.width
                    height: root.cornerBand
                    source: bandImage
                    maskSource: mask
                    maskRect: Qt.rect(0, y, width, height)

                    ShaderEffectSource {
                        id: bandImage
                        objectName: "windowCornerBand"
                        sourceItem: body
                        sourceRect: band.maskRect
                        live: false
                        visible: false
                    }
                    BackdropChanges {
                        source: body
                        capture: bandImage
                        area: band.maskRect
                        withinBounds: chrome.movingItems
                    }
                }
            }
        }

        // The app's icon shows over the window as it closes in on the Dock.
        AppIcon {
            visible: root.appearance.iconOpacity > 0
            opacity: root.appearance.iconOpacity
            app: controller.dockApp
            size: root.appearance.iconSide
            x: (root.appearance.maskSize.width - size) / 2
            y: (root.appearance.maskSize.height - size) / 2
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: controller.cornerRadius
            border.width: 0.6
            border.color: Qt.rgba(1, 1, 1, SystemState.preferences.isDark ? 0.12 : 0.5)
        }

        TrafficLights {
            // The tiling panel hangs below the controls, over the content and the edge handles.
            z: 2
            x: 15.5
            y: 15.5
            visible: !controller.isPicker
            canTile: !controller.isPicker
            backdrop: surface
            active: controller.isFocused
            fullScreen: root.fullScreen
            onClose: controller.close()
            onMinimize: controller.minimize()
            onZoom: controller.toggleZoom()
            onTile: (layout) => controller.tile(layout)
        }

        Repeater {
            model: controller.resizable ? 8 : 0

            MouseArea {
                id: handle

                required property int index
                readonly property rect area: controller.handleRects[index]
                property point start
                property bool moved: false

                objectName: "resizeHandle" + index
                x: area.x
                y: area.y
                width: area.width
                height: area.height
                preventStealing: true
                cursorShape: index < 2 ? Qt.SizeHorCursor : index < 4 ? Qt.SizeVerCursor
                           : index === 4 || index === 7 ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor

                function translation(mouse) {
                    const p = mapToItem(root, mouse.x, mouse.y);
                    return Qt.size(p.x - start.x, p.y - start.y);
                }

                onPressed: (mouse) => { start = mapToItem(root, mouse.x, mouse.y); moved = false; }
                onPositionChanged: (mouse) => {
                    const t = translation(mouse);
                    if (!moved && Math.hypot(t.width, t.height) < 1)
                        return;
                    moved = true;
                    controller.updateResize(index, t);
                }
                onReleased: (mouse) => { if (moved) controller.endResize(index, translation(mouse)); moved = false; }
                onCanceled: { controller.cancelResize(); moved = false; }
                onDoubleClicked: (mouse) => {
                    controller.doubleClick(DesktopSpace.toScreen(mapToItem(root, mouse.x, mouse.y)));
                }
            }
        }
    }
}
