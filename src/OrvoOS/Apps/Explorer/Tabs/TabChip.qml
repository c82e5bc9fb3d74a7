import QtQuick
import OrvoOS

// One tab's chip: whether it loads or shows the start page, its title and close button while the
// chip is wide enough, a click that selects the tab and the tab's context menu. A drag past 4
// points moves the tab along the strip or out of it, once the window has two tabs or more.
Item {
    id: root

    // The floating chip of a drag has no tab between drags.
    required property BrowserTab tab
    property TabStripController controller
    property bool selected: false
    property bool draggable: false
    readonly property bool wide: width >= 64
    property bool dark: SystemState.preferences.isDark
    // What the chip draws of its tab and the pointer; a chip leaving the strip is given them as
    // they last were, since its tab may be gone.
    property string title: tab ? tab.displayTitle : ""
    property bool home: tab !== null && tab.isHome
    property bool loading: tab !== null && (tab.waitingForPage || tab.isLoading)
    property bool hovered: area.containsMouse

    height: 24

    Rectangle {
        objectName: "chipFill"
        readonly property real level: root.dark ? (root.selected ? 0.3 : root.hovered ? 0.23 : 0.19)
                                                : (root.selected ? 1 : root.hovered ? 0.96 : 0.925)
        anchors.fill: parent
        radius: 6
        antialiasing: true
        color: Qt.rgba(level, level, level, 1)
        border.width: 0.5
        border.color: Materials.primary(root.dark, root.selected ? 0.14 : 0.1)
    }

    MouseArea {
        id: area
        objectName: "chipArea"
        property point start
        property bool dragging: false

        anchors.fill: parent
        hoverEnabled: true
        preventStealing: root.draggable
        Accessible.role: Accessible.PageTab
        Accessible.name: root.title

        function scenePoint(mouse: var): point {
            return area.mapToItem(null, mouse.x, mouse.y)
        }
        onPressed: mouse => {
            area.start = area.scenePoint(mouse)
            area.dragging = false
        }
        onPositionChanged: mouse => {
            if (!area.pressed || !root.draggable || !root.controller)
                return
            const p = area.scenePoint(mouse)
            if (!area.dragging && Math.hypot(p.x - area.start.x, p.y - area.start.y) < 4)
                return
            area.dragging = true
            root.controller.setDragActive(true)
            root.controller.dragMoved(root.tab, p)
        }
        onReleased: mouse => {
            if (!area.dragging)
                return
            root.controller.dragEnded(root.tab, area.scenePoint(mouse))
            root.controller.setDragActive(false)
        }
        onCanceled: {
            if (area.dragging && root.controller)
                root.controller.setDragActive(false)
            area.dragging = false
        }
        onClicked: {
            if (!area.dragging && root.tab && root.controller)
                root.controller.model.select(root.tab)
        }

        OrvoToolTip {
            text: root.tab ? (root.tab.isHome ? Localization.L("New Tab") : root.tab.address) : ""
            shown: area.containsMouse && !area.pressed && root.controller !== null
                   && root.controller.dragging === ""
            delay: 800
        }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: root.wide ? 8.5 : (root.width - width) / 2
        width: root.wide ? root.width - 8.5 - 4 : implicitWidth
        spacing: 5

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12

            ProgressSpinner {
                objectName: "chipSpinner"
                anchors.centerIn: parent
                visible: root.loading
                scale: 0.5
                color: PaneStyle.secondaryColor(root.dark)
            }
            Symbol {
                objectName: "chipIcon"
                anchors.centerIn: parent
                visible: !root.loading
                name: root.home ? "house" : "globe"
                size: 9.5
                color: PaneStyle.secondaryColor(root.dark)
            }
        }

        Text {
            objectName: "chipTitle"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.wide
            width: Math.max(0, parent.width - 12 - 13.5 - 2 * parent.spacing)
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: root.selected ? Font.Medium : Font.Normal
            color: Materials.primary(root.dark)
        }

        Item {
            id: closeButton
            objectName: "chipClose"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.wide
            width: 13.5
            height: 13.5
            opacity: root.selected || root.hovered ? 1 : 0

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Materials.primary(root.dark, root.hovered ? 0.1 : 0)
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 7.5
                weight: Font.Bold
                color: Materials.primary(root.dark)
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.wide
                Accessible.role: Accessible.Button
                Accessible.name: Localization.L("Close Tab")
                onClicked: {
                    if (root.tab && root.controller)
                        root.controller.model.close(root.tab)
                }
            }
        }
    }

    ContextMenuRegion {
        anchors.fill: parent
        menuLayer: 0
        items: () => root.controller ? root.controller.chipMenu(root.tab) : []
    }
}
