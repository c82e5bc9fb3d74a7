import QtQuick
import QtQuick.Controls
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
    // The model whose first chips are on screen: chips added later grow in.
    property ExplorerModel settledModel

    implicitHeight: 42
    onModelChanged: Qt.callLater(() => root.settledModel = root.model)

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
                opacity: (isDragged ? (strip.outside ? 0.25 : 0) : 1) * appear
                transform: Scale {
                    origin.y: chip.height / 2
                    xScale: 0.6 + 0.4 * chip.appear
                    yScale: xScale
                }
                Component.onCompleted: {
                    if (root.settledModel === root.model)
                        growIn.start()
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

        GlassIconBody {
            id: newTab
            objectName: "newTabButton"
            x: strip.rowEnd
            y: 7 + (root.height - 7 - height) / 2
            diameter: 26
            symbol: "plus"
            dark: root.dark
            symbolSize: 10
            ToolTip.text: Localization.L("New Tab (⌘T)")
            ToolTip.visible: newTab.hovering
            ToolTip.delay: 800
            onClicked: strip.newTab()
        }
    }

    // The dragged chip under the pointer while the drag stays in the strip; it never leaves the
    // row of chips and glides into its slot when let go.
    TabChip {
        id: floating
        objectName: "floatingTabChip"
        readonly property BrowserTab held: strip.floatingTab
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
