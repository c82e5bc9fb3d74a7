import QtQuick
import OrvoOS

// One place a pane is shown in: the page's pane, made fresh whenever the page is set, and for a
// sub-page the bar leading back to its parent, laid over the pane's top.
Item {
    id: slot

    // The page's raw value; empty shows nothing.
    property string page
    property PageScroll pageScroll

    readonly property string parentPage: page === "" ? "" : SettingsPages.parentOf(page)
    readonly property bool isSubpage: parentPage !== ""
    readonly property alias pane: loader.item

    visible: page !== ""
    WindowEnvironment.pageScroll: slot.pageScroll
    WindowEnvironment.underSubpageBar: slot.isSubpage

    Loader {
        id: loader

        objectName: "settingsPane"
        anchors.fill: parent
        // Emptied first, so that showing the same page again still makes a new pane.
        source: slot.page === "" ? "" : SettingsPages.pane(slot.page)
        onLoaded: {
            anchors.topMargin = 0
            slot.placeBar()
        }
    }

    SubpageBar {
        id: bar

        objectName: "settingsSubpageBar"
        width: slot.width
        visible: slot.isSubpage
        back: SettingsPages.title(slot.parentPage)
        title: SettingsPages.title(slot.page)
        onAction: SystemState.pages.settingsPage = slot.parentPage
    }

    // A pane that takes a bar over its scrolling content (a PageView) gets the bar; any other pane
    // starts below it.
    function placeBar() {
        const pane = loader.item
        if (!pane || !slot.isSubpage)
            return
        if (pane["topBar"] !== undefined) {
            pane["topBar"] = bar
        } else {
            bar.parent = slot
            loader.anchors.topMargin = bar.height
        }
    }
}
