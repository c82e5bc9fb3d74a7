import QtQuick
import OrvoOS

// A row of radio buttons over one selected value. The caller owns `selection` and applies
// `selected`; `title(option)` gives each option's localisation key, which the button translates.
Row {
    id: root

    property var selection
    property var options: []
    property var title: option => String(option)

    signal selected(var value)

    Repeater {
        model: root.options

        OrvoRadioButton {
            required property var modelData
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            title: root.title(modelData)
            isOn: SegmentHitTest.indexOf([root.selection], modelData) === 0
            onClicked: root.selected(modelData)
        }
    }
}
