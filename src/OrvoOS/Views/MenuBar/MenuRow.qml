import QtQuick
import QtQuick.Shapes
import OrvoOS

// One clickable row of a dropdown: check mark column, title and an optional shortcut label. The
// shortcut is display text only; the keys are bound elsewhere.
Item {
    id: row

    property string title
    property string shortcut
    property bool checked: false
    property bool enabled: true
    signal triggered()

    readonly property color primary: SystemState.preferences.isDark ? "white" : "black"
    readonly property bool hover: mouse.containsMouse

    implicitWidth: content.implicitWidth + 12
    implicitHeight: content.implicitHeight + 7
    width: parent ? parent.width : implicitWidth
    opacity: enabled ? 1 : 0.45

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: row.hover && row.enabled ? palette.highlight : "transparent"
    }

    Row {
        id: content
        x: 6
        y: 3.5
        width: row.width - 12
        spacing: 5

        Shape {
            width: 8.5
            height: 8.5
            anchors.verticalCenter: parent.verticalCenter
            opacity: row.checked ? 1 : 0
            ShapePath {
                strokeWidth: 1.6
                strokeColor: row.hover ? "white" : row.primary
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: 1; startY: 4.5
                PathLine { x: 3.4; y: 7 }
                PathLine { x: 7.5; y: 1.5 }
            }
        }
        Text {
            id: titleText
            text: Localization.L(row.title)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: row.hover && row.enabled ? "white" : row.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            width: Math.max(17, content.width - 8.5 - titleText.implicitWidth - shortcutText.implicitWidth - 15)
            height: 1
        }
        Text {
            id: shortcutText
            visible: row.shortcut.length > 0
            text: Localization.L(row.shortcut)
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: row.hover && row.enabled ? Qt.rgba(1, 1, 1, 0.8) : Qt.rgba(row.primary.r, row.primary.g, row.primary.b, 0.55)
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (row.enabled) row.triggered()
    }
}
