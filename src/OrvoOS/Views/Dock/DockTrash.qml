import QtQuick
import OrvoOS

// The Trash at the end of the Dock: full while the Trash holds anything, its lid open while files
// are dragged over it. It takes dropped files, hops when it takes them or grows, and has a context
// menu.
Item {
    id: root

    property real size: 46
    // How many items the private Trash holds.
    property int count: 0
    // Decides a drop of file addresses: true when the Trash took them.
    property var takeDrop: urls => false
    property var menu: () => []
    readonly property bool targeted: dropArea.containsDrag
    property int shownCount: 0

    signal clicked()

    width: size
    height: size

    Component.onCompleted: shownCount = count
    onCountChanged: {
        if (count > shownCount)
            depth.kick(1)
        shownCount = count
    }

    PressBounceStyle {
        id: press
        width: root.size
        height: root.size
        shadow: false
        onClicked: root.clicked()

        TrashIcon {
            size: root.size
            full: root.count > 0
            lidOpen: root.targeted
            iconParallax: depth.parallax
            transformOrigin: Item.Bottom
            scale: (root.targeted ? 1.12 : 1) * depth.hopScale
            Behavior on scale {
                enabled: !depth.hopping
                SpringNumberAnimation { spring: DockSprings.trashScale }
            }
        }
    }

    DockParallax {
        id: depth
        objectName: "trashHop"
        anchors.fill: parent
    }

    DropArea {
        id: dropArea
        objectName: "trashDrop"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (drop.urls.length > 0 && root.takeDrop(drop.urls)) {
                depth.kick(1)
                drop.acceptProposedAction()
            } else {
                drop.accepted = false
            }
        }
    }

    ContextMenuRegion {
        anchors.fill: parent
        menuLayer: 1
        items: root.menu
    }

    DockLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -27
        text: Localization.L("Trash")
        shown: press.hovering || root.targeted
    }
}
