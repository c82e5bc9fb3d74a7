import QtQuick
import OrvoOS

// One fact of About's system card: a title (a localisation key) and its value as given.
Item {
    id: line

    property string title
    property string value

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    implicitHeight: 7.5 + titleText.implicitHeight + 7.5

    Text {
        id: titleText

        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: Localization.L(line.title)
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: PaneStyle.primaryColor(line.dark, 1)
    }

    Text {
        objectName: "aboutInfoValue"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, line.width - 12 - titleText.implicitWidth - 10 - 12)
        text: line.value
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(line.dark)
    }
}
