import QtQuick
import OrvoOS

// The backdrop of a dropdown: a translucent base (opaque when transparency is reduced) under a
// tint for the appearance.
Item {
    Rectangle {
        anchors.fill: parent
        color: SystemState.reduceTransparency ? PaneStyle.windowBackgroundColor(SystemState.isDark)
                                              : Materials.fill(Materials.UltraThin, SystemState.isDark)
    }
    Rectangle {
        anchors.fill: parent
        color: SystemState.isDark ? Qt.rgba(0.12, 0.12, 0.12, 0.45) : Qt.rgba(1, 1, 1, 0.4)
    }
}
