import QtQuick
import OrvoOS

// The hairline between rows of a group that have no symbol tile.
Item {
    width: parent ? parent.width : 0
    height: 1

    Rectangle {
        x: 12
        width: parent.width - 24
        height: 1
        color: PaneStyle.primaryColor(SystemState.preferences.isDark, 0.1)
    }
}
