import QtQuick
import OrvoOS

// The context menu of one sidebar row. With a provider, a right click, a Control-click or a long
// press on the row opens what the provider returns for the row's id at that moment; without one
// the row has no menu at all.
Loader {
    id: optional

    property var rowId
    // A function from a row's id to its menu: a MenuScript body or a menuItems value.
    property var menu: null

    active: typeof menu === "function"
    sourceComponent: ContextMenuRegion {
        items: () => optional.menu(optional.rowId)
    }
}
