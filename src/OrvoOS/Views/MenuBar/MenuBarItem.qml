import QtQuick
import OrvoOS

// One entry of the bar: its label on a rounded highlight, stronger while its menu or overlay is
// open than while the pointer is over it. An entry given a menu reports its frame in the bar to
// the model, so the menu's dropdown can be placed under it.
Item {
    id: item

    property bool isOpen: false
    property color primary: "black"
    // The dropdown this entry opens ("" for the plain buttons) and where its frame goes.
    property string menu
    property MenuBarModel menus
    property Item space
    default property alias label: holder.data

    signal activated()
    signal hovered()

    readonly property bool hover: mouse.containsMouse

    implicitWidth: holder.implicitWidth + 16
    implicitHeight: 24.5

    // Follows every move of the entry inside the bar; the rows around it move it, not it itself.
    FrameReporter.space: space
    FrameReporter.onFrameChanged: report()
    Component.onCompleted: report()

    function report() {
        if (menu !== "" && menus && space)
            menus.reportFrame(menu, FrameReporter.frame)
    }

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.rgba(item.primary.r, item.primary.g, item.primary.b,
                       item.isOpen ? 0.18 : item.hover ? 0.08 : 0)
        Behavior on color {
            SpringColorAnimation { spring: Springs.controlHighlight }
        }
    }

    Row {
        id: holder
        x: 8
        anchors.verticalCenter: parent.verticalCenter
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: item.activated()
        onContainsMouseChanged: if (containsMouse) item.hovered()
    }
}
