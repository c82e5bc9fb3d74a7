import QtQuick
import OrvoOS

// The content of the Settings window: the searchable sidebar of top-level pages beside the pane of
// the page shown. The page lives in SystemState, so it outlives the window; the search text and
// the scroll state shared by the panes live as long as the window.
Item {
    id: settingsApp

    property string query: ""

    PageScroll {
        id: windowScroll
    }

    SidebarAppLayout {
        id: layout

        anchors.fill: parent
        title: "Settings"
        items: SettingsPages.items(settingsApp.query)
        selection: SettingsPages.sidebarSelection(SystemState.pages.settingsPage)
        searchText: settingsApp.query
        onRowSelected: id => SystemState.pages.settingsPage = id
        onSearchEdited: text => settingsApp.query = text

        SettingsRouterView {
            anchors.fill: parent
            page: SystemState.pages.settingsPage
            slide: SystemState.pages.settingsSlide
            pageScroll: windowScroll
        }
    }
}
