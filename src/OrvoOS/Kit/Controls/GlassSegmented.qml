import QtQuick
import OrvoOS

// A row of mutually exclusive choices on a header capsule. `options` is a list of
// { value, title }; titles are shown as given (callers localise them), or are symbol names when
// `icons` is true. The caller owns `selection` and applies `selected`.
Item {
    id: root

    property var options: []
    property var selection
    property bool icons: false
    // A fixed width for the whole control; 0 takes the natural width.
    property real fixedWidth: 0

    // The value under the indicator; undefined until the first click or outside change.
    property var shown
    property bool hasShown: false
    readonly property var current: hasShown ? shown : selection
    readonly property int currentIndex: SegmentHitTest.indexOf(values(), current)
    readonly property bool windowActive: WindowEnvironment.windowActive
    readonly property bool dark: KitAppearance.dark

    readonly property real padding: 2
    readonly property real spacing: 2
    readonly property real segmentHeight: 20
    readonly property real iconWidth: 22

    signal selected(var value)

    implicitWidth: fixedWidth > 0 ? fixedWidth : naturalWidth()
    implicitHeight: segmentHeight + 2 * padding

    function values() {
        return root.options.map(o => o.value)
    }

    function naturalWidth() {
        let w = 2 * padding + Math.max(0, repeater.count - 1) * spacing
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            if (item)
                w += item.naturalWidth
        }
        return w
    }

    // Text segments share a fixed width in proportion to nothing but their count; icon
    // segments keep their own width.
    function segmentWidth(item) {
        if (root.icons || root.fixedWidth <= 0)
            return item.naturalWidth
        const n = Math.max(1, repeater.count)
        return (root.fixedWidth - 2 * padding - (n - 1) * spacing) / n
    }

    function frames() {
        const result = []
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            result.push(item ? Qt.rect(row.x + item.x, row.y + item.y, item.width, item.height) : Qt.rect(0, 0, 0, 0))
        }
        return result
    }

    function choose(index) {
        const value = root.options[index].value
        root.shown = value
        root.hasShown = true
        root.selected(value)
    }

    onSelectionChanged: {
        if (hasShown && SegmentHitTest.indexOf([shown], selection) === 0)
            return
        shown = selection
        hasShown = true
    }

    // A host that gives the control more height than its own (a title-bar slot) gets the control
    // at its own height, centred: the capsule and the clicks never stretch with the slot.
    Item {
        id: body

        width: parent.width
        height: root.implicitHeight
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.enabled ? 1 : ControlLook.disabledOpacity

        HeaderCapsule {
            objectName: "segmentedCapsule"
            anchors.fill: parent
            dark: root.dark
        }

        Rectangle {
            id: indicator
            objectName: "segmentIndicator"
            // Reads count so that the binding follows the segments as they are created.
            readonly property Item target: root.currentIndex >= 0 && root.currentIndex < repeater.count
                                           ? repeater.itemAt(root.currentIndex) : null
            visible: target !== null
            x: target ? row.x + target.x : 0
            y: row.y
            width: target ? target.width : 0
            height: root.segmentHeight
            radius: 6
            antialiasing: true
            color: Materials.primary(root.dark, 0.08)
            border.width: 0.5
            border.color: Materials.primary(root.dark, 0.06)
            Behavior on x {
                enabled: indicator.visible
                SpringNumberAnimation { spring: Springs.segmentedIndicator }
            }
            Behavior on width {
                enabled: indicator.visible
                SpringNumberAnimation { spring: Springs.segmentedIndicator }
            }
        }

        Row {
            id: row
            x: root.padding
            y: root.padding
            spacing: root.spacing

            Repeater {
                id: repeater
                model: root.options

                Item {
                    id: segment
                    required property var modelData
                    required property int index
                    readonly property bool isSelected: index === root.currentIndex
                    readonly property real naturalWidth: root.icons ? root.iconWidth : label.implicitWidth + 20
                    objectName: "segment" + index
                    width: root.segmentWidth(segment)
                    height: root.segmentHeight

                    Text {
                        id: label
                        visible: !root.icons
                        anchors.centerIn: parent
                        text: root.icons ? "" : segment.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: segment.isSelected ? Font.DemiBold : Font.Normal
                        color: Materials.primary(root.dark, segment.isSelected ? 1 : 0.55)
                    }

                    Symbol {
                        visible: root.icons
                        anchors.centerIn: parent
                        name: root.icons ? segment.modelData.title : ""
                        size: 9.5
                        weight: Font.DemiBold
                        color: segment.isSelected ? ControlLook.tintFor(ControlLook.accent(root.dark), root.windowActive)
                                                  : Materials.primary(root.dark)
                    }
                }
            }
        }
    }

    MouseArea {
        anchors.fill: body
        onClicked: mouse => {
            const index = SegmentHitTest.indexAt(root.frames(), mouse.x, mouse.y)
            if (index >= 0)
                root.choose(index)
        }
    }
}
