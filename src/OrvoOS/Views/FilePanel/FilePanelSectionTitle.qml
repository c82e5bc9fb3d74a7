import QtQuick
import OrvoOS

// A section title of the panel's sidebar; the whole title area moves the window.
Item {
    id: title

    property string key
    property real topPadding: 12
    property SidebarPalette colors

    implicitHeight: topPadding + label.implicitHeight + 3.5

    PanelDragArea {
        anchors.fill: parent
    }

    Text {
        id: label
        objectName: "filePanelSectionTitle"
        x: 8.5
        y: title.topPadding
        width: parent.width - 8.5
        text: Localization.L(title.key)
        textFormat: Text.PlainText
        font.pointSize: 9.5 * 0.75
        font.weight: Font.DemiBold
        color: title.colors.secondary
    }
}
