import QtQuick
import OrvoOS

// Hands the window its title-bar switcher and has it centred over this item: fill the area the
// switcher belongs to (a column, or the whole content) and give the component. Without a live
// switcher the window centres nothing and shows none.
Item {
    id: root

    property Component switcher: null
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome
    // This item's horizontal centre in window coordinates, re-measured as it or the window changes.
    readonly property real centre: {
        void (x + width + WindowEnvironment.titleBarSpace.windowWidth);
        return chrome && chrome.space ? mapToItem(chrome.space, width / 2, 0).x : width / 2;
    }

    function report() {
        if (!chrome)
            return;
        chrome.setSwitcher(root, switcher);
        chrome.switchCentre = switcher ? centre : undefined;
    }

    onSwitcherChanged: report()
    onChromeChanged: report()
    onCentreChanged: if (chrome && switcher) chrome.switchCentre = centre
    Component.onCompleted: report()
    Component.onDestruction: if (chrome) { chrome.switchCentre = undefined; chrome.setSwitcher(root, null); }
}
