import QtQuick
import OrvoOS

// A symbol image whose changes play the replace effect: the old symbol shrinks away and fades out
// while the new one grows in and fades in. With reduced motion the two only cross-fade; a change
// while hidden shows the new symbol at once.
Item {
    id: root

    property string name: ""
    property real size: 13
    property color color: "black"
    property int weight: Font.Normal
    readonly property bool replacing: swap.running

    readonly property real startScale: KitAppearance.reduceMotion ? 1 : 0.4
    property string shownName: ""

    implicitWidth: size
    implicitHeight: size

    onNameChanged: {
        if (shownName !== "" && shownName !== name && visible) {
            leaving.name = shownName
            swap.restart()
        }
        shownName = name
    }
    Component.onCompleted: shownName = name

    Symbol {
        id: leaving
        objectName: "replacingSymbolLeaving"
        anchors.centerIn: parent
        size: root.size
        weight: root.weight
        color: root.color
        opacity: 0
        visible: opacity > 0
    }
    Symbol {
        id: arriving
        objectName: "replacingSymbolArriving"
        anchors.centerIn: parent
        name: root.name
        size: root.size
        weight: root.weight
        color: root.color
    }

    ParallelAnimation {
        id: swap
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.OutQuad }
        NumberAnimation { target: leaving; property: "scale"; from: 1; to: root.startScale; duration: 150; easing.type: Easing.InQuad }
        NumberAnimation { target: arriving; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutQuad }
        NumberAnimation { target: arriving; property: "scale"; from: root.startScale; to: 1; duration: 250; easing.type: Easing.OutBack }
    }
}
