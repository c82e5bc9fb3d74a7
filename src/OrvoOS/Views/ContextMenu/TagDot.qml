import QtQuick
import OrvoOS

// A tag's colour dot, drawn at any size from its 25.5-point drawing: the colour inset by 1 point
// and a soft white rim inside it.
Item {
    id: dot

    // A tag's raw value ("Red" … "Gray").
    property string tag
    readonly property real unit: Math.min(width, height) / 25.5

    implicitWidth: 25.5
    implicitHeight: 25.5

    Rectangle {
        anchors.fill: parent
        anchors.margins: dot.unit
        radius: width / 2
        color: TagColors.color(dot.tag, SystemState.preferences.isDark)
        border.width: 2 * dot.unit
        border.color: Qt.rgba(1, 1, 1, 0.6)
        antialiasing: true
    }
}
