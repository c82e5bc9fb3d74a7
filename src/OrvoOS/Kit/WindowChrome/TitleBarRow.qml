import QtQuick
import OrvoOS

// A row laid level with the title bar whose leading and trailing controls keep clear of the
// title-bar switcher: the leading part is cut off 12 points before it, the trailing part starts
// 12 points after it. Without a switcher: leading, flexible space, trailing, spaced 8.
Item {
    id: root

    default property alias leading: leadingRow.data
    property alias trailing: trailingRow.data
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome

    FrameReporter.space: chrome ? chrome.space : null
    implicitHeight: Math.max(leadingRow.implicitHeight, trailingRow.implicitHeight)

    TitleBarRowLayout {
        id: layout
        space: WindowEnvironment.titleBarSpace
        rowWidth: root.width
        rowX: root.chrome && root.chrome.space ? root.FrameReporter.frame.x : 0
    }

    Item {
        id: leadingBox
        width: layout.split ? layout.leadingWidth : leadingRow.implicitWidth
        height: root.height
        clip: layout.split
        Row {
            id: leadingRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }
    Item {
        id: trailingBox
        width: layout.split ? layout.trailingWidth : trailingRow.implicitWidth
        height: root.height
        x: layout.split ? leadingBox.width + layout.spacerWidth : root.width - width
        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }
}
