import QtQuick
import OrvoOS

// A card of the store's pages: the kit's card look at radius 11 behind content the caller pads.
Item {
    default property alias content: holder.data

    CardBackground {
        anchors.fill: parent
        cornerRadius: 11
        isDark: SystemState.preferences.isDark
    }

    Item {
        id: holder

        anchors.fill: parent
    }
}
