import QtQuick
import OrvoOS

// The shadow that marks the focused window; an unfocused window casts none. Drawn only outside
// the window's shape, since the window itself is translucent.
ShapeShadow {
    id: root

    property bool focused: false
    property real strength: focused ? 1 : 0

    Behavior on strength {
        SpringNumberAnimation { spring: SystemSprings.windowChrome }
    }

    shadow0: Qt.vector4d(0.28 * strength, 34, 0, 16)
    shadow1: Qt.vector4d(0.14 * strength, 6, 0, 2)
    shadow2: Qt.vector4d(0.22 * strength, 0.8, 0, 0)
}
