import QtQuick
import OrvoOS

// What the window shows below its chrome for the current tab: the offline page, the error page,
// or the tab's own content (the start page, or the previous page's picture while the next one
// loads) under the tab's live page; over all of it, the question the tab's page asks.
Rectangle {
    id: area

    required property ExplorerWindow window
    readonly property BrowserTab tab: area.window.tab
    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool online: NetworkMonitor.isOnline
    readonly property bool failed: area.tab !== null && area.tab.hasFailed && !area.tab.isHome
    // The budget of the window; none means no limit.
    readonly property var budget: area.WindowEnvironment.renderBudget
    readonly property bool windowHidden: (area.budget !== undefined && area.budget.fps === 0) || area.window.isMinimized

    color: PaneStyle.windowPaneColor(area.dark)
    clip: true

    Item {
        id: content
        anchors.fill: parent
        visible: area.online && !area.failed

        FavoritesHome {
            objectName: "explorerFavoritesHome"
            anchors.fill: parent
            visible: area.tab !== null && area.tab.showsFavorites
            tab: area.tab
            onOpen: address => area.window.commands.openAddress(address)
        }

        NavigationPreview {
            id: preview
            objectName: "explorerNavigationPreview"
            anchors.fill: parent
            tab: area.tab
            visible: area.tab !== null && !area.tab.showsFavorites && preview.available
        }

        WebViewHost {
            objectName: "explorerWebViewHost"
            anchors.fill: parent
            visible: area.tab !== null && !area.tab.isHome
            tab: area.tab !== null && !area.tab.isHome ? area.tab : null
            obscured: area.tab !== null && (area.tab.showsFavorites || preview.available)
            hidden: area.windowHidden
            acceptsContentInput: !obscured && area.window.pageAcceptsInput
        }
    }

    ExplorerErrorPage {
        objectName: "explorerErrorPage"
        anchors.fill: parent
        shown: area.online && area.failed
        fadeSpring: area.window.networkSpring
        message: area.tab !== null ? area.tab.failed : ""
        dark: area.dark
        onTryAgain: area.tab.reload()
    }

    ExplorerOfflinePage {
        objectName: "explorerOfflinePage"
        anchors.fill: parent
        shown: !area.online
        fadeSpring: area.window.networkSpring
        animates: !area.windowHidden
        dark: area.dark
    }

    // A page's question covers only its own page: the chrome and other windows stay usable.
    ConfirmDialog {
        objectName: "explorerPageDialog"
        anchors.fill: parent
        center: area.tab !== null ? area.tab.dialog : null
        holdsKeys: area.window.isFront
    }

    // While a tab is dragged nothing in the area takes the pointer; the page keeps its focus.
    MouseArea {
        objectName: "explorerPageDragShield"
        anchors.fill: parent
        visible: SystemState.pages.tabDragging
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
}
