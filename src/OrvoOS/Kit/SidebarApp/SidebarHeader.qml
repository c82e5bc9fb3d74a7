import QtQuick
import OrvoOS

Text {
    property string key
    property SidebarPalette colors

    leftPadding: 7
    rightPadding: 7
    topPadding: 10
    bottomPadding: 2
    wrapMode: Text.Wrap
    font.pointSize: colors.points(9.5)
    font.weight: Font.DemiBold
    color: colors.secondary
    text: Localization.L(key)
    textFormat: Text.PlainText
}
