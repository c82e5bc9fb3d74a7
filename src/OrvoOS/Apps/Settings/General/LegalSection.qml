import QtQuick
import OrvoOS

// One section of Legal: a bold title (a localisation key) over its content.
Column {
    id: section

    property string title
    default property alias content: body.data

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    spacing: 7

    Text {
        width: parent.width
        text: Localization.L(section.title)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        font.bold: true
        color: PaneStyle.primaryColor(section.dark, 1)
    }

    Column {
        id: body

        width: parent.width
        spacing: 7
    }
}
