import QtQuick
import OrvoOS

// The bar above a page reached by drilling down: a back button, an optional centred title and the
// pinned bar's material, which shows while the page is scrolled. `back` and `title` are
// localisation keys, or shown as given with `plainText` (stored names); `titlePlainText` alone
// shows the title as given while the back button stays a key. The bar follows
// WindowEnvironment.pageScroll and fades with the spring in which that changes; with no scroll
// state it never shows its material. Like the pinned header, it takes the pointer over its whole
// width.
Item {
    id: bar

    property string back
    property string title
    property bool plainText: false
    property bool titlePlainText: plainText

    signal action()

    readonly property PageScroll pageScroll: WindowEnvironment.pageScroll

    implicitWidth: 13.5 + backButton.implicitWidth + 13.5
    implicitHeight: 34

    PinnedBar {
        anchors.fill: parent
        shown: bar.pageScroll !== null && bar.pageScroll.scrolled
        spring: Springs.subpageBar
        animated: bar.pageScroll !== null && bar.pageScroll.animated
        backdrop: bar.pageScroll ? bar.pageScroll.content : null
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    BackButton {
        id: backButton

        objectName: "subpageBack"
        x: 13.5
        anchors.verticalCenter: parent.verticalCenter
        title: bar.back
        plainText: bar.plainText
        onClicked: bar.action()
    }

    Text {
        objectName: "subpageTitle"
        // Kept 90 from either side so that it never runs into the back button.
        x: 13.5 + 90
        width: Math.max(0, bar.width - 2 * (13.5 + 90))
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.title !== ""
        text: bar.titlePlainText ? bar.title : Localization.L(bar.title)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(KitAppearance.dark, 1)
    }
}
