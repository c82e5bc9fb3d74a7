import QtQuick
import OrvoOS

// A material that stays invisible for a moment after it appears and then fades in, so a surface
// that is still being laid out never flashes.
MaterialFill {
    id: root

    material: Materials.Regular
    opacity: settle.done ? 1 : 0

    Behavior on opacity {
        NumberAnimation { duration: 160; easing.type: Easing.OutQuad }
    }

    SettleDelay {
        id: settle
        interval: 80
    }
}
