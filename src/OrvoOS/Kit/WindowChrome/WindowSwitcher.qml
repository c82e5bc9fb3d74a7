import QtQuick
import OrvoOS

// Hands the window its title-bar switcher and has it centred over this item: fill the area the
// switcher belongs to (a column, or the whole content) and give the component. Without a live
// switcher the window centres nothing and shows none.
Item {
    id: root

    property Component switcher: null
    readonly property WindowChrome chrome: WindowEnvironment.windowChrome
    // This item's horizontal centre in window coordinates, following it and everything above it.
    readonly property real centre: chrome && chrome.space ? FrameReporter.frame.x + FrameReporter.frame.width / 2
                                                          : width / 2

    FrameReporter.space: chrome ? chrome.space : null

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
