import QtQuick
import OrvoOS

// The row of tab chips across the top of a browser window: one shared chip width, the new-tab
// button after the last chip, chips dragged along the row to reorder or out of it into a window
// of their own. What does not fit is cut off at the trailing edge; the strip never scrolls.
Item {
    id: root

    property ExplorerModel model
    property string windowKey
    property real leadingInset: 0
    // A private window draws its strip dark whatever the appearance.
    property bool dark: SystemState.preferences.isDark
    readonly property alias controller: strip
    // The model whose first chips are on screen: chips added later grow in, chips removed shrink
    // away.
    property ExplorerModel settledModel
    // A hidden or minimised window shows chips come and go at once.
    readonly property var budget: root.WindowEnvironment.renderBudget
    readonly property bool animates: root.visible && !(root.budget !== undefined && root.budget.fps === 0)
    readonly property bool reduceMotion: SystemState.preferences.reduceMotion
    // A chip dragged out of the strip stays faintly in its place.
    readonly property real draggedOutOpacity: 0.25

    implicitHeight: 42
    onModelChanged: Qt.callLater(() => root.settledModel = root.model)

    // The chip of a tab that left the window stays where it was, drawn as it last was, while it
    // shrinks about its centre and fades out (fades only, while motion is reduced). It takes no
    // slot and no input.
    function leave(chip: TabChip) {
        if (!root.animates || root.settledModel !== root.model)
            return
        leaving.createObject(row, {
            x: chip.x,
            y: chip.y,
            width: chip.width,
            from: strip.isDroppingOutside(chip.tab) ? root.draggedOutOpacity : chip.opacity,
            title: chip.title,
            home: chip.home,
            loading: chip.loading,
            hovered: chip.hovered,
            selected: chip.selected,
            dark: chip.dark
        })
    }

    TabStripController {
        id: strip
        system: SystemState
        model: root.model
        windowKey: root.windowKey
        leadingInset: root.leadingInset
    }

    // Where the strip lies on the screen, told to the system whenever it moves or resizes.
    FrameReporter.onFrameChanged: strip.updateFrame(root.FrameReporter.frame)
    Component.onCompleted: strip.updateFrame(root.FrameReporter.frame)

    Rectangle {
        anchors.fill: parent
        color: Materials.fill(Materials.Thick, root.dark)
    }

    Item {
        id: row
        objectName: "tabRow"
        width: Math.max(0, root.width - 8.5)
        height: root.height
        clip: true

        Repeater {
            model: root.model ? root.model.tabs : null
            onItemRemoved: (index, item) => root.leave(item as TabChip)
            TabChip {
                id: chip
                readonly property int place: strip.orderRevision >= 0 ? strip.displayIndex(chip.tab) : -1
                readonly property bool isDragged: strip.dragging === chip.tab.tabId
                property real appear: 1

                objectName: "tabChip-" + chip.tab.tabId
                controller: strip
                dark: root.dark
                selected: root.model.selectedID === chip.tab.tabId
                draggable: root.model.tabCount > 1
                x: strip.leadingInset + Math.max(place, 0) * (strip.chipWidth + strip.spacing)
                y: 7 + (root.height - 7 - height) / 2
                width: strip.chipWidth
                opacity: (isDragged ? (strip.outside ? root.draggedOutOpacity : 0) : 1) * appear
                transform: Scale {
                    origin.y: chip.height / 2
                    xScale: 0.6 + 0.4 * chip.appear
                    yScale: xScale
                }
                Component.onCompleted: {
                    if (root.settledModel === root.model && root.animates)
                        growIn.start()
                }
                Connections {
                    target: root
                    function onAnimatesChanged() {
                        if (!root.animates)
                            growIn.complete()
                    }
                }

                SpringNumberAnimation {
                    id: growIn
                    target: chip
                    property: "appear"
                    from: 0
                    to: 1
                    spring: ExplorerSprings.chipAppear
                }

                Behavior on x {
                    enabled: strip.dragging !== "" && !chip.isDragged
                    SpringNumberAnimation { spring: ExplorerSprings.chipShift }
                }
            }
        }

        Component {
            id: leaving
            TabChip {
                id: gone
                // The opacity it had as its tab left, and how far along its exit it is, 0 to 1.
                property real from: 1
                property real progress: 0

                objectName: "leavingTabChip"
                tab: null
                enabled: false
                z: 1
                opacity: from * (1 - progress)
                transform: Scale {
                    origin.x: gone.width / 2
                    origin.y: gone.height / 2
                    xScale: root.reduceMotion ? 1 : 1 - 0.4 * gone.progress
                    yScale: xScale
                }
                Component.onCompleted: shrink.start()

                SpringNumberAnimation {
                    id: shrink
                    target: gone
                    property: "progress"
                    from: 0
                    to: 1
                    spring: ExplorerSprings.chipRemove
                    onFinished: gone.destroy()
                }
                Connections {
                    target: root
                    function onAnimatesChanged() {
                        if (!root.animates)
                            gone.destroy()
                    }
                }
            }
        }

        GlassIconBody {
            id: newTab
            objectName: "newTabButton"
            x: strip.rowEnd
            y: 7 + (root.height - 7 - height) / 2
            diameter: 26
            symbol: "plus"
            dark: root.dark
            symbolSize: 10
            OrvoToolTip {
                text: Localization.L("New Tab") + " (" + ShortcutText.native("⌘T") + ")"
                shown: newTab.hovering
                delay: 800
            }
            onClicked: strip.newTab()
        }
    }

    // The dragged chip under the pointer while the drag stays in the strip; it never leaves the
    // row of chips and glides into its slot when let go. Made on the first drag, then kept.
    Loader {
        active: strip.floatingTab !== null || status === Loader.Ready
        sourceComponent: TabChip {
            readonly property BrowserTab held: strip.floatingTab
            objectName: "floatingTabChip"
            visible: held !== null
            enabled: false
            tab: held
            controller: strip
            dark: root.dark
            selected: true
            width: strip.chipWidth
            x: strip.floatingCenter - width / 2
            y: 24.5 - height / 2
            Behavior on x {
                enabled: strip.settling
                SpringNumberAnimation { spring: ExplorerSprings.chipSettle }
            }
        }
    }
}
