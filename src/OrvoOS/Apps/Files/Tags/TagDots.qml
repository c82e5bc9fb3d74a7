import QtQuick
import OrvoOS

// The colour dots of an item's tags, in the colours' fixed order, each overlapping the one before.
// No tags take no space.
Row {
    id: root

    // The colours' raw values.
    property var tags: []
    readonly property bool dark: SystemState.preferences.isDark

    spacing: -2.5
    visible: tags.length > 0

    // Only the colours the item has: most items have none, and a row of many is made as it scrolls.
    Repeater {
        model: root.tags.length > 0 ? TagColors.allCases.filter(colour => root.tags.indexOf(colour) >= 0) : 0

        Rectangle {
            required property string modelData

            objectName: "tagDot" + modelData
            width: 7
            height: 7
            radius: 3.5
            antialiasing: true
            color: TagColors.color(modelData, root.dark)
            border.width: 0.8
            border.color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
}
