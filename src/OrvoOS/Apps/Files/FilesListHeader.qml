import QtQuick
import OrvoOS

// The labels above the list's columns. It only labels them: the order is the listing's.
Item {
    id: header

    property bool showsDate: false
    property bool showsSize: false
    property bool showsKind: false
    property real rightPadding: 10
    property SidebarPalette colors

    height: 20.5

    Row {
        x: 10
        width: parent.width - 10 - header.rightPadding
        height: parent.height

        component Label: Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            elide: Text.ElideRight
            font.pointSize: header.colors.points(9.5)
            font.weight: Font.Medium
            color: header.colors.secondary
        }

        Label {
            objectName: "filesHeaderName"
            width: parent.width - (header.showsDate ? 127.5 : 0) - (header.showsSize ? 68 : 0)
                   - (header.showsKind ? 110.5 + 13.5 : 0)
            leftPadding: 30.5
            text: Localization.L("Name")
            textFormat: Text.PlainText
        }
        Label {
            objectName: "filesHeaderDate"
            visible: header.showsDate
            width: 127.5
            text: Localization.L("Date Modified")
            textFormat: Text.PlainText
        }
        Label {
            objectName: "filesHeaderSize"
            visible: header.showsSize
            width: 68
            horizontalAlignment: Text.AlignRight
            text: Localization.L("Size")
            textFormat: Text.PlainText
        }
        Label {
            objectName: "filesHeaderKind"
            visible: header.showsKind
            width: 110.5 + 13.5
            leftPadding: 13.5
            text: Localization.L("Kind")
            textFormat: Text.PlainText
        }
    }

    FilesDivider {
        anchors.bottom: parent.bottom
        width: parent.width
        colors: header.colors
    }
}
