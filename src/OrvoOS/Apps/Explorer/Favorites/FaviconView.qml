import QtQuick
import OrvoOS

// A favourite's icon: a tile in the site's colour with the name's first letter, under the site's
// touch icon once that has arrived through the tab's own session.
Item {
    id: root

    property string name
    property string address
    property BrowserTab tab
    readonly property string site: SiteTiles.siteKey(address)

    implicitWidth: 54.5
    implicitHeight: 54.5

    ShapeShadow {
        anchors.fill: parent
        cornerRadius: 11
        shadowOpacity: 0.12
        shadowRadius: 3.5
        shadowY: 2
    }

    Rectangle {
        anchors.fill: parent
        radius: 11
        antialiasing: true
        gradient: ColorGradient {
            base: Qt.hsva(SiteTiles.hue(root.site) / 360, 0.45, 0.85, 1)
        }
    }

    Text {
        objectName: "faviconLetter"
        anchors.centerIn: parent
        text: SiteTiles.initial(root.name)
        textFormat: Text.PlainText
        font.pixelSize: 24
        font.weight: Font.DemiBold
        color: "white"
    }

    TouchIconItem {
        objectName: "touchIcon"
        anchors.fill: parent
        cornerRadius: 11
        site: root.site
        tab: root.tab
    }
}
