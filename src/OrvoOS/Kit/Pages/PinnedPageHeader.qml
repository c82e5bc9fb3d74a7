import QtQuick
import OrvoOS

// A page's title, with an optional subtitle and controls on the title's line, pinned above the
// page's scrolling content. Its bar and divider fade in while the page is scrolled. The header takes
// the pointer, so nothing scrolled beneath it can be clicked through it; the wheel still scrolls the
// page. `title` and `subtitle` are localisation keys, or shown as given with `plainText`.
Item {
    id: header

    property string title
    property string subtitle
    property bool plainText: false
    // Views on the title's line, at its trailing end, at their own size.
    default property alias controls: controlsRow.data

    readonly property PageScroll pageScroll: WindowEnvironment.pageScroll
    readonly property bool scrolled: pageScroll !== null && pageScroll.scrolled
    readonly property titleBarSpace titleBar: WindowEnvironment.titleBarSpace
    // Clear of a switcher or trailing view in the window's title bar.
    readonly property real topPadding: Math.max(titleBar.switchWidth, titleBar.trailingWidth) > 0 ? 43 : 34
    readonly property bool dark: KitAppearance.dark

    implicitHeight: topPadding + lines.height + 10

    PinnedBar {
        anchors.fill: parent
        shown: header.scrolled
        backdrop: header.pageScroll ? header.pageScroll.content : null
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Column {
        id: lines

        x: 25.5
        y: header.topPadding
        width: header.width - 51
        spacing: 3.5

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, controlsRow.height)

            Text {
                id: titleText

                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                // The spacer between title and controls may shrink to nothing, never the controls.
                width: Math.min(implicitWidth, parent.width - 12
                                - (controlsRow.width > 0 ? controlsRow.width + 12 : 0))
                text: header.plainText ? header.title : Localization.L(header.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pointSize: 25.5 * 0.75
                font.bold: true
                color: PaneStyle.primaryColor(header.dark, 1)
            }

            Row {
                id: controlsRow

                objectName: "pageControls"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
            }
        }

        Text {
            objectName: "pageSubtitle"
            width: parent.width
            visible: header.subtitle !== ""
            text: header.plainText ? header.subtitle : Localization.L(header.subtitle)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: PaneStyle.secondaryColor(header.dark)
        }
    }
}
