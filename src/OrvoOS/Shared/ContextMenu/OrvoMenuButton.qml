import QtQuick
import OrvoOS

// A button of any content that opens a menu just below its bottom-left corner. `items` is called
// at each click, so the menu always shows what holds at that moment.
Item {
    id: button

    // Returns the menu: a MenuScript body or a menuItems value.
    property var items: function() { return [] }
    default property alias label: content.data

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

    function openMenu() {
        const frame = mapToItem(null, 0, 0, width, height)
        ContextMenuCenter.show(MenuScript.items(items()), Qt.point(frame.x - 2, frame.y + frame.height + 2))
    }

    Item {
        id: content
        anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.openMenu()
    }
}
