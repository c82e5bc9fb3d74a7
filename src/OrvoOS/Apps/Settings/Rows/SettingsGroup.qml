import QtQuick
import OrvoOS

// A card of rows stacked without spacing; panes put RowDivider or RowDivider0 between them.
Item {
    id: group

    default property alias rows: stack.data

    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: stack.height

    CardBackground {
        anchors.fill: parent
        isDark: SystemState.preferences.isDark
        cornerRadius: 8
    }

    Item {
        anchors.fill: parent
        clip: true

        Column {
            id: stack

            width: group.width
        }
    }
}
