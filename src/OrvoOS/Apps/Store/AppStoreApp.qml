import QtQuick
import OrvoOS

// The store's window: its four pages beside a sidebar. The page shown is the system's, so other
// parts of the system can choose it before they open the store; a new page replaces the old one
// at once.
Item {
    id: storeApp

    SidebarAppLayout {
        anchors.fill: parent
        title: "Bazaro"
        items: StoreSidebar.items()
        selection: SystemState.pages.storePage
        onRowSelected: id => SystemState.pages.storePage = id

        Loader {
            objectName: "storePage"
            anchors.fill: parent
            sourceComponent: {
                switch (SystemState.pages.storePage) {
                case "games": return games
                case "developer": return developer
                case "updates": return updates
                default: return applications
                }
            }
        }
    }

    Component {
        id: applications
        StoreApplications {}
    }
    Component {
        id: games
        StoreGames {}
    }
    Component {
        id: developer
        StoreDeveloper {}
    }
    Component {
        id: updates
        StoreUpdates {}
    }
}
