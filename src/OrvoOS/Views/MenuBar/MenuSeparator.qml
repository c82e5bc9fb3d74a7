import QtQuick
import OrvoOS

// The hairline between groups of rows.
Item {
    implicitWidth: 15
    implicitHeight: 8

    Rectangle {
        x: 7.5
        y: 3.5
        width: parent.width - 15
        height: 1
        color: SystemState.preferences.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.12)
    }
}
