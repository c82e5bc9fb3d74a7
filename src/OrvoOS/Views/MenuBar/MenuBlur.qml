import QtQuick
import OrvoOS

// The backdrop of a dropdown: a translucent base (opaque when transparency is reduced) under a
// tint for the appearance.
Item {
    Rectangle {
        anchors.fill: parent
        color: SystemState.preferences.reduceTransparency ? PaneStyle.windowBackgroundColor(SystemState.preferences.isDark)
                                              : Materials.fill(Materials.UltraThin, SystemState.preferences.isDark)
    }
    Rectangle {
        anchors.fill: parent
        color: SystemState.preferences.isDark ? Qt.rgba(0.12, 0.12, 0.12, 0.45) : Qt.rgba(1, 1, 1, 0.4)
    }
}
