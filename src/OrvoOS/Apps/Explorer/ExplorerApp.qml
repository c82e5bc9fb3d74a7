import QtQuick
import OrvoOS

// One browser window: the Explorer app window, or a further browser window. The chrome (tab strip,
// toolbar, find bar) stands above the page area; the History and Downloads panels hang over the
// window's top-right corner. A private window draws its chrome dark on deep purple.
Item {
    id: app

    objectName: "explorerApp"

    ExplorerWindow {
        id: explorer
        objectName: "explorerWindow"
        system: SystemState
        browser: Browser
        windowKey: app.WindowEnvironment.windowKey
        folderPicker: FolderPickerCenter
    }

    Column {
        anchors.fill: parent

        Item {
            id: chrome
            objectName: "explorerChrome"
            width: parent.width
            height: tabStrip.height + toolbar.height

            Rectangle {
                anchors.fill: parent
                visible: explorer.isPrivate
                color: Qt.rgba(0.13, 0.12, 0.2, 1)
            }

            // The first 88 points stay clear for the window's title-bar buttons.
            TabStrip {
                id: tabStrip
                objectName: "explorerTabStrip"
                width: parent.width
                height: implicitHeight
                model: explorer.model
                windowKey: explorer.windowKey
                leadingInset: 88
                dark: explorer.dark
            }

            ExplorerToolbar {
                id: toolbar
                objectName: "explorerToolbar"
                anchors.top: tabStrip.bottom
                width: parent.width
                height: implicitHeight
                window: explorer
            }
        }

        // The find bar slides down from under the toolbar and fades in.
        Item {
            id: findSlot
            width: parent.width
            height: findBar.implicitHeight * findBar.shown
            clip: true

            ExplorerFindBar {
                id: findBar
                objectName: "explorerFindBar"
                property real shown: explorer.model !== null && explorer.model.find.visible ? 1 : 0
                Behavior on shown { SpringNumberAnimation { spring: explorer.barSpring } }
                y: -implicitHeight * (1 - shown)
                width: parent.width
                height: implicitHeight
                opacity: shown
                visible: shown > 0
                window: explorer
            }
        }

        ExplorerPageArea {
            objectName: "explorerPageArea"
            width: parent.width
            height: parent.height - chrome.height - findSlot.height
            window: explorer
        }
    }

    ExplorerPanelOverlay {
        id: downloadsOverlay
        objectName: "explorerDownloadsOverlay"
        anchors.fill: parent
        open: explorer.panels.showDownloads
        spring: explorer.barSpring
        onDismiss: explorer.panels.showDownloads = false

        // Made when it first opens, then kept: it reopens as it was left.
        Loader {
            active: downloadsOverlay.visible || status === Loader.Ready
            sourceComponent: DownloadsPanel {
                onClose: explorer.panels.showDownloads = false
            }
        }
    }

    ExplorerPanelOverlay {
        id: historyOverlay
        objectName: "explorerHistoryOverlay"
        anchors.fill: parent
        open: explorer.panels.showHistory
        spring: explorer.barSpring
        onDismiss: explorer.panels.showHistory = false

        // Made afresh each time the panel opens: no search or hover survives a close.
        Loader {
            active: historyOverlay.visible
            sourceComponent: HistoryPanel {
                onOpen: address => explorer.commands.openAddress(address)
                onClose: explorer.panels.showHistory = false
            }
        }
    }

    ExplorerShortcuts {
        window: explorer
    }
}
