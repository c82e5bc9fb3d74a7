import QtQuick
import OrvoOS

// A modal card over a page, drawn inside the window: a dim layer that swallows every click, so the
// page below cannot be used, and the card centred on it, at most 400 wide and 20 from every edge.
// Lay it over the content it covers, at that content's size. The caller owns `isPresented`; the
// card's own buttons clear it. `card` is built while the sheet shows and pads itself.
Item {
    id: sheet

    property bool isPresented: false
    property Component card

    // 0 hidden, 1 shown; the dim layer fades and the card fades and grows with it.
    property real progress: isPresented ? 1 : 0
    readonly property bool dark: KitAppearance.dark

    Behavior on progress {
        SpringNumberAnimation { spring: Springs.sheet }
    }

    visible: isPresented || progress > 0

    Rectangle {
        objectName: "sheetDim"
        anchors.fill: parent
        color: "black"
        opacity: 0.18 * Math.max(0, Math.min(1, sheet.progress))

        MouseArea {
            anchors.fill: parent
            enabled: sheet.isPresented
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: cardFrame

        objectName: "sheetCard"
        readonly property Item content: loader.item
        width: content ? Math.min(content.implicitWidth, 400, Math.max(0, sheet.width - 40)) : 0
        height: content ? Math.min(content.implicitHeight, Math.max(0, sheet.height - 40)) : 0
        x: (sheet.width - width) / 2
        y: (sheet.height - height) / 2
        opacity: Math.max(0, Math.min(1, sheet.progress))
        scale: 0.94 + 0.06 * sheet.progress

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 16
            shadowOpacity: 0.22
            shadowRadius: 22
            shadowY: 8
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            antialiasing: true
            color: PaneStyle.sheetPaneColor(sheet.dark)
            border.width: 0.5
            border.color: Materials.primary(sheet.dark, 0.1)
        }

        Loader {
            id: loader

            anchors.fill: parent
            active: sheet.visible
            sourceComponent: sheet.card
        }
    }
}
