import QtQuick
import OrvoOS

// One desktop icon: its picture over a tile that darkens when selected, and its name below, or
// the rename field while it is renamed. A click selects it (Ctrl adds or removes it), a
// double-click opens it through Files, a drag carries the file (with the selection when it is
// selected), a right click opens its menu.
Item {
    id: icon

    required property url url
    required property string name
    required property real centerX
    required property real centerY
    required property bool selected
    required property url dropFolder
    property SceneFileDrag fileDrag

    // A drag of this icon began.
    signal dragBegan()

    readonly property bool isDark: SystemState.preferences.isDark
    readonly property bool renaming: DesktopFolder.renaming === url
    readonly property bool ringed: FilesView.contextItem === url
    // A name without white space stays on one line, shortened in the middle.
    readonly property bool wraps: /\s/.test(name)

    objectName: "desktopIcon:" + name
    x: centerX - width / 2
    y: centerY - 42.5
    width: 74
    height: 85

    Behavior on x {
        enabled: DesktopFolder.placing
        SpringNumberAnimation { spring: SystemSprings.desktopIconPlace }
    }
    Behavior on y {
        enabled: DesktopFolder.placing
        SpringNumberAnimation { spring: SystemSprings.desktopIconPlace }
    }

    HoverHandler {
        id: hover
    }
    OrvoToolTip {
        text: icon.name
        shown: hover.hovered && !pointer.dragging && !icon.renaming
        delay: 800
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 3.5

        // A plain folder's picture takes dropped files.
        FolderDropTarget {
            objectName: "desktopIconDropTarget"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 49.5 + 7
            height: width
            folder: icon.dropFolder
            cornerRadius: 6.5

            Rectangle {
                id: tile
                anchors.fill: parent
                radius: 5
                color: icon.selected ? Qt.rgba(0, 0, 0, 0.25) : "transparent"
                border.width: icon.ringed ? 2 : 0
                border.color: "white"

                FileIconItem {
                    anchors.centerIn: parent
                    width: 49.5
                    height: 49.5
                    url: icon.url
                }
            }
        }

        Rectangle {
            id: label
            visible: !icon.renaming
            anchors.horizontalCenter: parent.horizontalCenter
            width: labelRow.width + 7
            height: labelRow.height + 2
            radius: 3
            color: icon.selected ? ControlLook.accent(icon.isDark) : "transparent"

            Row {
                id: labelRow
                x: 3.5
                y: 1
                spacing: 2.5

                Repeater {
                    model: FileOperations.tagsVersion >= 0 ? FileOperations.tagColorsOf(icon.url) : []
                    Rectangle {
                        required property string modelData
                        y: nameText.baselineOffset + 1 - height
                        width: 6
                        height: 6
                        radius: 3
                        color: TagColors.color(modelData, icon.isDark)
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }

                Item {
                    width: nameText.width
                    height: nameText.height

                    Text {
                        // The shadow that keeps the name readable on any picture.
                        x: 0
                        y: 1
                        width: nameText.width
                        text: nameText.text
                        textFormat: Text.PlainText
                        font: nameText.font
                        horizontalAlignment: nameText.horizontalAlignment
                        wrapMode: nameText.wrapMode
                        maximumLineCount: nameText.maximumLineCount
                        elide: nameText.elide
                        color: Qt.rgba(0, 0, 0, 0.6)
                        visible: !icon.selected
                    }

                    Text {
                        id: nameText
                        objectName: "desktopIconName"
                        width: Math.min(implicitWidth, 74 - 7)
                        text: icon.name
                        textFormat: Text.PlainText
                        font.pointSize: 10 * 0.75
                        font.weight: Font.Medium
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: icon.wraps ? Text.Wrap : Text.NoWrap
                        maximumLineCount: icon.wraps ? 2 : 1
                        elide: Text.ElideMiddle
                    }
                }
            }
        }

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: icon.renaming
            sourceComponent: renameField
        }
    }

    Component {
        id: renameField
        Rectangle {
            width: 75
            height: input.contentHeight + 4
            radius: 3
            color: icon.isDark ? "#1e1e1e" : "#ffffff"
            border.width: 1
            border.color: ControlLook.accent(icon.isDark)

            TextInput {
                id: input
                TextItemEditing.enabled: true
                objectName: "desktopRenameInput"
                anchors.fill: parent
                anchors.leftMargin: 3
                anchors.rightMargin: 3
                verticalAlignment: TextInput.AlignVCenter
                font.pointSize: 10 * 0.75
                color: icon.isDark ? "white" : "black"
                clip: true
                selectByMouse: true
                Component.onCompleted: {
                    text = icon.name
                    forceActiveFocus()
                    selectAll()
                }
                // Losing the focus alone keeps the rename going; Return applies it, Escape drops it.
                Keys.onReturnPressed: DesktopFolder.commitRename(icon.url, text)
                Keys.onEnterPressed: DesktopFolder.commitRename(icon.url, text)
                Keys.onEscapePressed: DesktopFolder.cancelRename()
            }
        }
    }

    MouseArea {
        id: pointer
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
            const scene = mapToItem(null, mouse.x, mouse.y)
            if (!dragging) {
                if (Math.hypot(mouse.x - start.x, mouse.y - start.y) < 3 || !icon.fileDrag)
                    return
                dragging = true
                SystemState.overlays.dismissOverlays()
                icon.dragBegan()
                icon.fileDrag.start(icon, DesktopFolder.dragged(icon.url), scene)
            }
            icon.fileDrag.moveTo(scene)
        }
        onReleased: {
            if (dragging)
                icon.fileDrag.drop()
        }
        onCanceled: {
            if (dragging)
                icon.fileDrag.cancel()
            dragging = false
        }
        onClicked: mouse => {
            if (dragging)
                return
            SystemState.overlays.dismissOverlays()
            DesktopFolder.click(icon.url, (mouse.modifiers & Qt.ControlModifier) !== 0)
        }
        onDoubleClicked: DesktopFolder.open(icon.url)
    }

    ContextMenuRegion {
        anchors.fill: parent
        menuLayer: -1
        items: () => DesktopIconMenu.menu(DesktopFolder, FilesModel, SystemState, icon.url)
        onOpened: {
            if (!icon.selected)
                FilesView.contextItem = icon.url
        }
        onClosed: FilesView.contextItem = ""
    }
}
