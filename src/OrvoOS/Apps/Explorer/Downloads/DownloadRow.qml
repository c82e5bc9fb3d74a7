import QtQuick
import OrvoOS

// One download: its icon, name and status, with Stop while it runs and Show in File once it has
// finished where it was saved. A double click on a finished row shows the file as well.
Item {
    id: root

    required property DownloadItem item
    // DownloadItem::State in its order: downloading, finished, failed, cancelled.
    readonly property int downloadState: item ? item.state : 0
    readonly property bool running: downloadState === 0
    readonly property bool revealable: downloadState === 1 && item.destination.toString() !== ""
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color secondary: PaneStyle.secondaryColor(dark)

    signal close()

    function showInFiles() {
        if (!root.revealable)
            return
        const destination = root.item.destination
        root.close()
        FilesModel.reveal(destination)
    }

    objectName: "downloadRow"
    implicitHeight: Math.max(27, texts.implicitHeight) + 14

    DownloadFormats {
        id: formats
        item: root.item
    }

    MouseArea {
        anchors.fill: parent
        onDoubleClicked: root.showInFiles()
    }

    Item {
        id: icon
        x: 10
        width: 27
        height: 27
        anchors.verticalCenter: parent.verticalCenter

        FileIconItem {
            objectName: "downloadFileIcon"
            anchors.fill: parent
            visible: root.revealable
            url: root.revealable ? root.item.destination : ""
        }
        Symbol {
            anchors.centerIn: parent
            visible: !root.revealable
            name: "doc"
            size: 18.5
            weight: Font.Light
            color: root.secondary
        }
    }

    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 8.5
        anchors.right: action.left
        anchors.rightMargin: 3.5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2.5

        Text {
            objectName: "downloadName"
            width: parent.width
            text: root.item ? root.item.filename : ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Materials.primary(root.dark)
        }

        Rectangle {
            objectName: "downloadProgress"
            visible: root.running
            width: parent.width
            height: 4
            radius: 2
            color: Materials.primary(root.dark, 0.12)

            Rectangle {
                width: parent.width * Math.max(0, Math.min(root.item ? root.item.progress : 0, 1))
                height: parent.height
                radius: 2
                color: ControlLook.accent(root.dark)
            }
        }

        Text {
            objectName: "downloadStatus"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pointSize: 8.5 * 0.75
            color: root.downloadState === 2 ? "red" : root.secondary
            textFormat: Text.PlainText
            text: {
                if (!root.item)
                    return ""
                switch (root.downloadState) {
                case 0:
                    return formats.runningText
                case 1:
                    return formats.finishedText
                case 3:
                    return Localization.L("Cancelled")
                default:
                    return Localization.LF("Failed — %@", [root.item.failureMessage])
                }
            }
        }
    }

    Item {
        id: action
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: stop.visible || reveal.visible ? 16 : 0
        height: 16

        Item {
            id: stop
            objectName: "downloadStop"
            anchors.fill: parent
            visible: root.running
            Accessible.role: Accessible.Button
            Accessible.name: Localization.L("Stop")
            OrvoToolTip {
                text: Localization.L("Stop")
                shown: stopArea.containsMouse
            }

            Symbol {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 14.5
                color: root.secondary
            }
            MouseArea {
                id: stopArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: Browser.downloads.cancel(root.item)
            }
        }

        Item {
            id: reveal
            objectName: "downloadReveal"
            anchors.fill: parent
            visible: root.revealable
            Accessible.role: Accessible.Button
            Accessible.name: Localization.L("Show in File")
            OrvoToolTip {
                text: Localization.L("Show in File")
                shown: revealArea.containsMouse
            }

            Symbol {
                anchors.centerIn: parent
                name: "magnifyingglass.circle.fill"
                size: 14.5
                color: ControlLook.accent(root.dark)
            }
            MouseArea {
                id: revealArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.showInFiles()
            }
        }
    }
}
