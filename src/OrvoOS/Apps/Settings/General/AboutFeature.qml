import QtQuick
import OrvoOS

// One card of About: a coloured symbol beside a title and its text (both localisation keys).
Item {
    id: feature

    property string title
    property string symbol
    property string text

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    implicitHeight: 12 + Math.max(symbolView.height, texts.height) + 12

    CardBackground {
        anchors.fill: parent
        isDark: feature.dark
        cornerRadius: 11
    }

    Item {
        id: symbolView

        x: 12
        y: 12
        width: 22
        height: 22

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: feature.symbol
            size: 15.5
            color: ControlLook.accent(feature.dark)
        }
    }

    Column {
        id: texts

        x: 12 + 22 + 10
        y: 12
        width: feature.width - x - 12
        spacing: 3.5

        Text {
            width: parent.width
            text: Localization.L(feature.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(feature.dark, 1)
        }

        Text {
            width: parent.width
            text: Localization.L(feature.text)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(feature.dark)
        }
    }
}
