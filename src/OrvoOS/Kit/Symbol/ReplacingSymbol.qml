import QtQuick
import OrvoOS

// A symbol image whose changes play the replace effect: the old symbol shrinks away and fades out
// while the new one grows in and fades in, eased over 0.25 s or on a critically damped spring of
// `arrivalResponse` seconds when one is given. With reduced motion the two only cross-fade; a
// change while hidden shows the new symbol at once.
Item {
    id: root

    property string name: ""
    property real size: 13
    property color color: "black"
    property int weight: Font.Normal
    property real arrivalResponse: 0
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

    // The eased courses of the arriving symbol, held here for when no spring is given.
    PropertyAnimation { id: easedFade; easing.type: Easing.OutQuad }
    PropertyAnimation { id: easedGrowth; easing.type: Easing.OutBack }

    ParallelAnimation {
        id: swap

        readonly property bool sprung: root.arrivalResponse > 0
        readonly property int arrivalMs: sprung ? Motion.duration(root.arrivalResponse, 1) : 250

        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.OutQuad }
        NumberAnimation { target: leaving; property: "scale"; from: 1; to: root.startScale; duration: 150; easing.type: Easing.InQuad }
        NumberAnimation {
            target: arriving; property: "opacity"; from: 0; to: 1; duration: swap.arrivalMs
            easing: swap.sprung ? Motion.easing(root.arrivalResponse, 1) : easedFade.easing
        }
        NumberAnimation {
            target: arriving; property: "scale"; from: root.startScale; to: 1; duration: swap.arrivalMs
            easing: swap.sprung ? Motion.easing(root.arrivalResponse, 1) : easedGrowth.easing
        }
    }
}
