import QtQuick
import OrvoOS

// The header card of a page: its symbol tile, title and blurb.
Item {
    id: hero

    // The page's raw value.
    property string page

    readonly property bool dark: SystemState.preferences.isDark
    readonly property string blurb: SettingsPages.blurb(page)

    width: parent ? parent.width : implicitWidth
    implicitWidth: 14 + Math.max(50, titleText.implicitWidth) + 14
    implicitHeight: 17 + column.height + 17

    CardBackground {
        anchors.fill: parent
        isDark: hero.dark
        cornerRadius: 9.5
    }

    Column {
        id: column

        x: 14
        y: 17
        width: hero.width - 28
        spacing: 7

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 50

            ShapeShadow {
                anchors.fill: tile
                cornerRadius: tile.radius
                shadowOpacity: 0.15
                shadowRadius: 3
                shadowY: 1.5
            }

            Rectangle {
                id: tile

                objectName: "heroTile"
                anchors.fill: parent
                radius: 9.5
                antialiasing: true
                gradient: ColorGradient { base: SettingsPages.tint(hero.page, hero.dark) }

                Symbol {
                    anchors.centerIn: parent
                    name: SettingsPages.symbol(hero.page)
                    size: 26
                    weight: Font.Medium
                    color: "white"
                }
            }
        }

        Text {
            id: titleText

            objectName: "heroTitle"
            width: parent.width
            text: Localization.L(SettingsPages.title(hero.page))
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 19
            font.bold: true
            color: PaneStyle.primaryColor(hero.dark, 1)
        }

        Text {
            objectName: "heroBlurb"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, parent.width)
            visible: hero.blurb !== ""
            text: Localization.L(hero.blurb)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: PaneStyle.secondaryColor(hero.dark)
        }
    }
}
