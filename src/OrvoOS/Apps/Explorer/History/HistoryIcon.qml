import QtQuick
import OrvoOS

// The small coloured tile of a site in the History panel: the site's hue and its first letter.
Rectangle {
    id: root

    property string host

    implicitWidth: 22
    implicitHeight: 22
    radius: 4
    antialiasing: true
    gradient: ColorGradient {
        base: Qt.hsva(SiteTiles.hue(root.host) / 360, 0.45, 0.85, 1)
    }

    Text {
        anchors.centerIn: parent
        text: SiteTiles.initial(root.host)
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: "white"
    }
}
