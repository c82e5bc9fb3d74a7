import QtQuick
import OrvoOS

// A row that opens its nested list as soon as the pointer enters it; a click does nothing.
MenuRowFrame {
    id: row

    property string icon
    property bool open: false

    highlighted: hovered || open
    leadingWidth: icon.length > 0 ? 15.5 : 8.5

    leading: Symbol {
        visible: row.icon.length > 0
        anchors.centerIn: parent
        name: row.icon
        size: 10
        color: row.foreground
    }

    trailing: Symbol {
        name: "chevron.right"
        size: 8.5
        weight: Font.DemiBold
        color: row.foreground
    }

    MouseArea { anchors.fill: parent }
}
