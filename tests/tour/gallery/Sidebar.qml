import QtQuick
import OrvoOS

GalleryGroup {
    id: group
    title: "Sidebar"

    // The rows of the Files window, for the layouts below to show.
    readonly property FilesSidebar places: FilesSidebar { model: FilesModel; tags: TagStore }

    // The centre of the layout falls on a row of the sidebar, so the pressed cell shows a pressed row.
    GallerySample {
        title: "Sidebar app layout"
        variants: ["normal", "pressed", "inactive"]
        SidebarAppLayout {
            width: 300
            height: 330
            title: "Files"
            items: group.places.items
            selection: group.places.items.length > 1 ? group.places.items[1].id : undefined
        }
    }
    GallerySample {
        title: "With its search field"
        variants: ["normal", "inactive"]
        SidebarAppLayout {
            width: 300
            height: 330
            title: "Files"
            items: group.places.items
            selection: group.places.items.length > 2 ? group.places.items[2].id : undefined
            searchText: ""
        }
    }
}
