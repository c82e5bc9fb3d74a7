import QtQuick
import OrvoOS

// A card of rows stacked without spacing, with the panes' larger corner.
Item {
    id: card

    default property alias rows: stack.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: stack.implicitWidth
    height: stack.height

    CardBackground {
        anchors.fill: parent
        isDark: SystemState.preferences.isDark
        cornerRadius: 11
    }

    Column {
        id: stack
        width: card.width
    }
}
