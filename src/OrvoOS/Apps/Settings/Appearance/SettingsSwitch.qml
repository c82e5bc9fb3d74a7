import QtQuick
import OrvoOS

// The on/off control of the system's preference panes: a green switch without a label.
SwitchBody {
    labelShown: false
    tint: Qt.rgba(0.2, 0.78, 0.35, 1)
}
