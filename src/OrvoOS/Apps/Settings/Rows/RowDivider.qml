import QtQuick
import OrvoOS

// The hairline between rows of a group, starting where a NavRow's title does.
Item {
    width: parent ? parent.width : 0
    height: 1

    Rectangle {
        x: 44
        width: parent.width - 44
        height: 1
        color: PaneStyle.primaryColor(SystemState.preferences.isDark, 0.1)
    }
}
