import QtQuick
import OrvoOS

// The list's "Scan again" button: the circular arrow on a faint round background that shows
// while the pointer is over it. Hover comes from a handler: a hovered mouse area crashes Qt 6.4
// when the open menu is torn down with the window.
Item {
    id: button

    readonly property bool dark: SystemState.preferences.isDark

    signal clicked()

    implicitWidth: 22
    implicitHeight: 22

    Accessible.role: Accessible.Button
    Accessible.name: Localization.L("Scan again")
    Accessible.onPressAction: button.clicked()

    GlassIconBackground {
        anchors.fill: parent
        radius: width / 2
        shown: hover.hovered || tap.pressed
        dark: button.dark
    }
    Symbol {
        anchors.centerIn: parent
        name: "arrow.clockwise"
        size: 9.5
        weight: Font.DemiBold
        color: Materials.primary(button.dark)
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
