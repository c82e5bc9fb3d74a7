import QtQuick
import OrvoOS

// A plain push button of forms and small panels; its title is a localisation key.
Item {
    id: button

    property string title
    property SidebarPalette colors

    signal clicked()

    implicitWidth: label.implicitWidth + 17
    implicitHeight: label.implicitHeight + 5
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(button.colors.primary.r, button.colors.primary.g, button.colors.primary.b,
                       tap.pressed ? 0.22 : hover.hovered ? 0.16 : 0.12)
        border.width: 0.5
        border.color: Qt.rgba(button.colors.primary.r, button.colors.primary.g, button.colors.primary.b, 0.08)
    }

    Text {
        id: label

        anchors.centerIn: parent
        text: Localization.L(button.title)
        textFormat: Text.PlainText
        font.pointSize: button.colors.points(11)
        color: button.colors.primary
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        id: tap

        onTapped: button.clicked()
    }
}
