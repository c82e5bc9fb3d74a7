import QtQuick
import OrvoOS

// One place a pane is shown in: the page's pane, made fresh whenever the page is set, and for a
// sub-page the bar leading back to its parent, laid over the pane's top. Language & Region takes
// longer to make than a frame allows, so the slot keeps the one it made, hidden while another page
// shows, and shows it again as if new: its view state put back and its content at the top.
Item {
    id: slot

    // The page's raw value; empty shows nothing.
    property string page
    property PageScroll pageScroll

    readonly property string parentPage: page === "" ? "" : SettingsPages.parentOf(page)
    readonly property bool isSubpage: parentPage !== ""
    readonly property Item pane: kept.shown ? kept.item : loader.item

    visible: page !== ""
    WindowEnvironment.pageScroll: slot.pageScroll
    WindowEnvironment.underSubpageBar: slot.isSubpage

    Loader {
        id: loader

        objectName: "settingsPane"
        anchors.fill: parent
        // Emptied first, so that showing the same page again still makes a new pane.
        source: slot.page === "" || kept.shown ? "" : SettingsPages.pane(slot.page)
        onLoaded: {
            anchors.topMargin = 0
            slot.placeBar(item)
        }
    }

    Loader {
        id: kept

        readonly property string page: "languageRegion"
        readonly property bool shown: slot.page === page
        // Its names are in the interface language it was made in; another one makes it anew.
        property string language

        objectName: "settingsPane"
        anchors.fill: parent
        active: false
        visible: shown
        source: SettingsPages.pane(page)
        onLoaded: slot.placeBar(item)
        onShownChanged: {
            if (!shown)
                return
            if (active && language === Localization.code) {
                item.resetViewState()
                slot.placeBar(item)
                return
            }
            active = false
            language = Localization.code
            active = true
        }
    }

    SubpageBar {
        id: bar

        objectName: "settingsSubpageBar"
        width: slot.width
        visible: slot.isSubpage
        back: SettingsPages.title(slot.parentPage)
        titlePlainText: slot.paneTitle !== ""
        title: titlePlainText ? slot.paneTitle : SettingsPages.title(slot.page)
        onAction: SystemState.pages.settingsPage = slot.parentPage
    }

    // A pane that names itself as given (Network Details, by the network's name) titles the bar.
    readonly property string paneTitle: ownTitle(pane)
    function ownTitle(shown) {
        return shown && shown["plainText"] === true ? shown["title"] : ""
    }

    // A pane that takes a bar over its scrolling content (a PageView) gets the bar; any other pane
    // starts below it.
    // Runs while the page's bindings are still being updated, so it reads the page itself.
    function placeBar(pane) {
        if (!pane || slot.page === "" || SettingsPages.parentOf(slot.page) === "")
            return
        if (pane["topBar"] !== undefined) {
            // A kept pane may hold the bar already, or have lost it to a pane shown meanwhile.
            pane["topBar"] = null
            pane["topBar"] = bar
        } else {
            bar.parent = slot
            loader.anchors.topMargin = bar.height
        }
    }
}
