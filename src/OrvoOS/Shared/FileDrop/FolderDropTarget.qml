import QtQuick
import OrvoOS

// Makes what it holds a place to drop files into a folder. Give it the folder (none: no target at
// all, and the content stays as it is), whether resting on it spring-loads the folder in Files,
// whether it lights while aimed at, and the radius of that light; lay the content out inside it.
// Dropped files go into the folder through the files model, which may refuse them; an accepted
// drop shows the first file's icon flying in and the target bouncing.
//
//   FolderDropTarget { folder: item.url; cornerRadius: 6.5; width: 85; height: 88.5; FolderIcon {} }
Item {
    id: target

    property url folder
    property bool springLoaded: true
    property bool highlight: true
    property real cornerRadius: 0
    default property alias contents: scaled.data

    readonly property bool active: folder.toString() !== ""
    readonly property bool lit: logic.targeted && !springLoad.flashOff

    FolderDrop {
        id: logic
        folder: target.folder
        springLoaded: target.springLoaded
    }

    SpringLoad {
        id: springLoad
        armed: logic.springArmed
        onSprung: logic.spring()
    }

    // Below the content, so that targets inside it take the drags over them first.
    DropArea {
        anchors.fill: parent
        enabled: target.active

        // A folder dragged over itself passes the drag on to what lies beneath.
        onEntered: drag => {
            if (drag.urls.some(url => url.toString() === target.folder.toString())) {
                drag.accepted = false
                return
            }
            logic.aim(true, drag.hasUrls)
        }
        onExited: logic.aim(false)
        onDropped: drop => {
            if (logic.drop(drop.urls, Qt.point(drop.x, drop.y)))
                drop.acceptProposedAction()
            else
                drop.accepted = false
        }
    }

    Item {
        id: scaled

        anchors.fill: parent
        scale: logic.bounce ? 1.1 : 1
        Behavior on scale {
            SpringNumberAnimation { spring: logic.bounce ? DockSprings.dropBounce : DockSprings.dropSettle }
        }

        // Made when a drag first comes over a target that lights, then kept; it is declared first,
        // so the content declared inside the target lies over it.
        Loader {
            anchors.fill: parent
            active: target.highlight && target.active && (logic.targeted || status === Loader.Ready)
            sourceComponent: Rectangle {
                // Set once made, so that the first light fades in as every later one does.
                property bool made: false
                readonly property color accent: ControlLook.accent(SystemState.preferences.isDark)

                objectName: "folderDropHighlight"
                radius: target.cornerRadius
                color: Qt.rgba(accent.r, accent.g, accent.b, 0.28)
                border.width: 2
                border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.9)
                opacity: made && target.lit ? 1 : 0
                Behavior on opacity {
                    SpringNumberAnimation { spring: springLoad.flashOff ? Springs.springLoadFlash : Springs.controlHighlight }
                }
                Component.onCompleted: made = true
            }
        }
    }

    // The icon that flies in, made only while an absorb plays: targets come and go by the hundred
    // as a list scrolls.
    Loader {
        active: logic.absorbing
        sourceComponent: FileIconItem {
            id: absorbIcon

            // The drop whose icon is flying.
            property int lastId: 0

            function fly() {
                lastId = logic.absorbId
                absorb.stop()
                x = logic.absorbFrom.x - 37.5 / 2
                y = logic.absorbFrom.y - 37.5 / 2
                scale = 1
                opacity = 0.9
                absorb.start()
            }

            objectName: "folderDropAbsorb"
            width: 37.5
            height: 37.5
            url: logic.absorbUrl
            enabled: false
            Component.onCompleted: fly()

            ParallelAnimation {
                id: absorb
                SpringNumberAnimation {
                    target: absorbIcon; property: "x"
                    to: target.width * 0.5 - 37.5 / 2
                    spring: DockSprings.dropAbsorb
                }
                SpringNumberAnimation {
                    target: absorbIcon; property: "y"
                    to: target.height * 0.4 - 37.5 / 2
                    spring: DockSprings.dropAbsorb
                }
                SpringNumberAnimation {
                    target: absorbIcon; property: "scale"; to: 0.1
                    spring: DockSprings.dropAbsorb
                }
                SpringNumberAnimation {
                    target: absorbIcon; property: "opacity"; to: 0
                    spring: DockSprings.dropAbsorb
                }
            }

            Connections {
                target: logic
                function onAbsorbChanged() {
                    if (logic.absorbing && absorbIcon.lastId !== logic.absorbId)
                        absorbIcon.fly()
                }
            }
        }
    }
}
