import QtQuick
import QtQuick.Controls
import OrvoOS

// The browser window's list of downloads, newest first, as a glass card. Clear removes the ones
// that have ended; the window hangs the card below its toolbar and closes it through `close`.
Item {
    id: root

    readonly property DownloadsManager downloads: Browser.downloads
    readonly property bool dark: SystemState.preferences.isDark

    signal close()

    objectName: "downloadsPanel"
    implicitWidth: 289
    implicitHeight: column.height

    // Clicks on the card stay on it.
    MouseArea { anchors.fill: parent }

    ShapeShadow {
        anchors.fill: parent
        cornerRadius: 9.5
        shadowOpacity: 0.25
        shadowRadius: 15.5
        shadowY: 8
    }

    GlassBackground {
        anchors.fill: parent
        cornerRadius: 9.5
        isDark: root.dark
    }

    Column {
        id: column
        width: parent.width

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, clear.implicitHeight) + 17

            Text {
                id: title
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Localization.L("Downloads")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Materials.primary(root.dark)
            }
            FormButtonBody {
                id: clear
                objectName: "downloadsClear"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                title: "Clear"
                enabled: root.downloads !== null && root.downloads.endedCount > 0
                onClicked: root.downloads.clearFinished()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Materials.primary(root.dark, 0.1)
            opacity: 0.6
        }

        ListView {
            id: list
            objectName: "downloadsList"
            visible: count > 0
            width: parent.width
            height: visible ? Math.min(contentHeight, 255) : 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.downloads
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            delegate: Column {
                id: entry
                required property DownloadItem item
                width: list.width

                DownloadRow {
                    width: entry.width
                    item: entry.item
                    onClose: root.close()
                }
                Rectangle {
                    x: 46
                    width: parent.width - 46
                    height: 1
                    color: Materials.primary(root.dark, 0.1)
                    opacity: 0.4
                }
            }
        }

        Text {
            objectName: "downloadsEmpty"
            visible: list.count === 0
            width: parent.width
            topPadding: 20.5
            bottomPadding: 20.5
            horizontalAlignment: Text.AlignHCenter
            text: Localization.L("No downloads")
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: PaneStyle.secondaryColor(root.dark)
        }
    }
}
